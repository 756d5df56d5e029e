#pragma once
// The search dialog of the grid (F5): the text or the dates searched, the search type, upper
// case, the ordering of the result, and the search in all fields. The grid creates it for one
// search, wires it and frees it when it closes.
//
// Key handling of the search boxes: Enter and Esc are taken from the box and reported (Invio,
// Esc); an apostrophe reaches the box as the acute accent "´", so that a search value never holds
// an apostrophe, whether it was typed, composed by an input method or pasted. The text box has it
// until "Generica" is ticked, the date boxes once the dialog is set for a date field.

#include "controls/TEditData.h"
#include "grid/RadioGroup.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TRKBXGridForm : public QDialog {
    Q_OBJECT
public:
    explicit TRKBXGridForm(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* EditStringa;
    TRadioGroup* EditTipoRicerca;
    QCheckBox* EditUpper;
    TRadioGroup* EditOrdinamento;
    lp::TEditData* EditData1;
    lp::TEditData* EditData2;
    QLabel* Label2;
    QPushButton* ButtonAggRete;
    QCheckBox* EditGenerica;
    QPushButton* ButtonEsegui;

    // Set-up by the class of the field searched.
    void ImpostaPerNumero();   // search types ">=" and "LIKE %%" only
    void ImpostaPerData();     // the two date boxes in place of the text
    void ImpostaPerBlob();     // no upper case

    // The "Generica" switch: a search of the text in every field, run by "Esegui".
    void ImpostaGenerica(bool generica);

signals:
    void CambioStringa();   // the text changed while the box reacts to changes
    void Invio();           // Enter in a search box
    void Esc();             // Esc in a search box

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    // Enter and Esc outside the search boxes neither press a button nor close the dialog.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    bool GestisceTasti(QObject* casella) const;

    bool m_stringaAttiva = true;
    bool m_campoData = false;
    QString m_titoloPrimaDiGenerica;
};
