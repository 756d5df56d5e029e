#pragma once
// The query window's advanced tools behind "&Aggiungi tabella", "E&limina tabella " and
// "Elab. a&vanzate": joining and removing tables, the lock, the visible fields and the
// side-by-side copies. Created with the window, whose buttons call it; it works on the parts of
// the window it is handed.

#include <QObject>
#include <QString>

class QWidget;

namespace lp {
class Table;
}

namespace query {

class MotoreQuery;
class TabellaInterrogazione;

// What the advanced tools work on of the query window.
struct PartiStrumentiAvanzati {
    QWidget& finestra;                       // owner of their dialogs and boxes
    TabellaInterrogazione& interrogazione;   // INTTMP
    lp::Table& tabellaPrincipale;            // the main table on the private connection
    MotoreQuery& motore;                     // its side-by-side run
    const QString& ditta;                    // Ditta
    const QString& nomeTabella;              // NomeTabella
    bool& bloccata;                          // Bloccata
    bool& affiancata;                        // Affiancata
};

class StrumentiAvanzati : public QObject {
    Q_OBJECT
public:
    explicit StrumentiAvanzati(const PartiStrumentiAvanzati& parti);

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

    PartiStrumentiAvanzati m_parti;
};

} // namespace query
