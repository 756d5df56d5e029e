#pragma once
// "Aggiungi tabella - Ditta: <company>": joins a further table of the query's database. First
// state: the table is chosen; second state: the join panel (links, fields to show, join mode).
// "&Riporta" appends the join's rows to the interrogation table and closes.

#include "query/model/TabelleCollegate.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lp {
class Table;
}

namespace query {

class ListaLavoro;
class TabellaInterrogazione;

class TIBAggForm : public QDialog {
    Q_OBJECT
public:
    TIBAggForm(const QString& ditta, lp::Table& tabellaPrincipale, TabellaInterrogazione& intTmp, QWidget* parent = nullptr);

    QPushButton* ButtonTabellaDaAggiungere;
    QLineEdit* EditNomeTabella;
    QLineEdit* EditPercorsoTabella;
    QPushButton* ButtonChiudi;
    QWidget* PanelJoin;
    QComboBox* ComboCampiPrincipale;
    QComboBox* ComboCampiCollegata;
    ListaLavoro* ListaCollegamenti;   // NomeCampo1, NomeCampo2
    ListaLavoro* ListaCampi;          // NomeCampo, Mostra
    QPushButton* ButtonAggiungiAllaTabella;
    QPushButton* ButtonRiporta;
    QPushButton* ButtonAnnulla;
    QPushButton* ButtonSelezionaTutto;
    QPushButton* ButtonDeselezionaTutto;
    QGroupBox* ModalitaJoin;
    QRadioButton* RadioLeft;
    QRadioButton* RadioRight;
    QRadioButton* RadioLeftCondizioniPrima;
    QLabel* LabelNota;

    // A new name in the table name box: refused when already joined, else the join panel.
    void NuovaTabella(const QString& nome);
    void AggiungiAllaTabella();
    void Riporta();
    void Annulla();
    void SegnaTutti(int mostra);

private:
    void statoIniziale();
    void centra(int altezza);
    std::vector<CoppiaCollegamento> collegamenti() const;
    QStringList campiScelti() const;

    lp::Table& m_tabella;
    TabellaInterrogazione& m_intTmp;
};

} // namespace query
