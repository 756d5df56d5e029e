#pragma once
// "Elaborazione Campi Visibili - Ditta: <company>": first the tables of the query are chosen,
// then their fields are listed with their codes (9 table, 2 fixed, 1 listed, 0 not listed);
// "Aggiorna e chiudi" rebuilds the interrogation table from the choice.

#include "query/model/CampiVisibili.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace lp {
class Table;
}

namespace query {

class ListaLavoro;
class TabellaInterrogazione;

class TIBCamVisForm : public QDialog {
    Q_OBJECT
public:
    TIBCamVisForm(const QString& ditta, lp::Table& tabellaPrincipale, TabellaInterrogazione& intTmp, QWidget* parent = nullptr);

    QLabel* LabelTabelle;
    ListaLavoro* ListaTabelle;   // NomeTabella, PercorsoTabella (hidden), Lettera "L", Selezione "S"
    QPushButton* ButtonMostraCampi;
    QPushButton* ButtonChiudi;
    QWidget* PanelCampi;
    QLabel* LabelCampi;
    ListaLavoro* ListaCampi;     // NomeCampo, Selezione
    QPushButton* ButtonRendiVisibili;
    QPushButton* ButtonRendiInvisibili;
    QPushButton* ButtonAggiorna;
    QPushButton* ButtonAnnulla;

    void MostraCampi();
    void RendiTutti(int da, int a);
    void Aggiorna();

private:
    void centra(int larghezza, int altezza);
    std::vector<TabellaQuery> tabelle() const;
    std::vector<CampoVisibile> campi() const;

    lp::Table& m_tabella;
    TabellaInterrogazione& m_intTmp;
};

} // namespace query
