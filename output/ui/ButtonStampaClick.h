#pragma once
// The query window's print command ("&Stampa"): the print dialog, then the dispatch of the
// chosen kind — the report library with a named or generated advanced definition (kind 0) or
// simple definition over the text listing (kind 1), or the text listing through the Crystal
// template (kind 2). It works on what the window hands it and gives its changes back as values.

namespace query {
struct DatiUscita;
}

namespace lp {

class CambiamentiUscita;
class TTitStForm;

// The whole print command; no error leaves it (each reaches the user in a box).
void ButtonStampaClick(const query::DatiUscita& dati);

// The query window's handlers hooked onto the dialog.
void ButtonEditReportClick(const query::DatiUscita& dati, CambiamentiUscita& cambiamenti, TTitStForm& dialogo);
void EditMemoEstesiClick(CambiamentiUscita& cambiamenti);
void ButtonFontStampaClick(CambiamentiUscita& cambiamenti, TTitStForm& dialogo);
void CambiamentoOpzioni(CambiamentiUscita& cambiamenti);

// Makes "&Stampa" of every query window run ButtonStampaClick, and every query window open the
// print engine at its creation.
void RegistraStampaQuery();

} // namespace lp
