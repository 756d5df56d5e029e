#pragma once
// The query window's advanced tools behind "&Aggiungi tabella", "E&limina tabella " and
// "Elab. a&vanzate": joining and removing tables, the lock, the visible fields and the
// side-by-side copies. Created with the window, whose buttons it answers.

#include <QObject>

namespace query {

class TIBLQueryForm;

class StrumentiAvanzati : public QObject {
    Q_OBJECT
public:
    explicit StrumentiAvanzati(TIBLQueryForm& finestra);

    void AggiungiTabella();
    void EliminaTabella();
    void ElaborazioniAvanzate();
    void CampiVisibili();
    void BloccaQuery();
    void AggiungiUnioneQuery();
    void EliminaUltimaQueryAffiancata();

private:
    bool rifiutaSeBloccata();
    // Affiancata and the engine's side-by-side run go together.
    void impostaAffiancata(bool affiancata);

    TIBLQueryForm& m_finestra;
};

} // namespace query
