#pragma once
// The query window's print command ("&Stampa"): the print dialog, then the dispatch of the
// chosen kind — the report library with a named or generated advanced definition (kind 0) or
// simple definition over the text listing (kind 1), or the text listing through the Crystal
// template (kind 2).

namespace query {
class TIBLQueryForm;
}

namespace lp {

class TTitStForm;

// The whole print command; no error leaves it (each reaches the user in a box).
void ButtonStampaClick(query::TIBLQueryForm& finestra);

// The query window's handlers hooked onto the dialog.
void ButtonEditReportClick(query::TIBLQueryForm& finestra, TTitStForm& dialogo);
void EditMemoEstesiClick(query::TIBLQueryForm& finestra);
void ButtonFontStampaClick(query::TIBLQueryForm& finestra, TTitStForm& dialogo);
void CambiamentoOpzioni(query::TIBLQueryForm& finestra);

// Makes "&Stampa" of every query window run ButtonStampaClick, and every query window open the
// print engine at its creation.
void RegistraStampaQuery();

} // namespace lp
