#pragma once
// The chart dialog "Elaborazione grafici": the x column, the y column and further value columns
// of the query result, a chart type of one of two groups (x/y for one series, x/y/z for several),
// the orientation and the category order. "&Visualizza" copies the chosen data into the local
// chart table GRAFTMP and shows the chosen chart template on it through the print engine, the
// title and axis captions passed as its formulas.

#include "output/report/SceltaGrafico.h"
#include "platform/LocalTable.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TRadioGroup;

namespace lp {

class DataSet;
class Field;

class TGraficoForm : public QDialog {
    Q_OBJECT
public:
    // risultato: the query result (open); directoryLavoro W, directoryBin P as the query window
    // holds them. Opens the print engine.
    TGraficoForm(QWidget* owner, DataSet& risultato, const QString& directoryLavoro, const QString& directoryBin,
                 const QString& ditta);
    ~TGraficoForm() override;

    QLabel* Label1;
    QComboBox* EditDescrizione1;
    QLabel* Label2;
    QComboBox* EditValore;
    QPushButton* ButtonCampiValoriAggiuntivi;
    QListWidget* ListBox1;
    QListWidget* ListBox2;
    QPushButton* ButtonTitolo;
    QLineEdit* EditTitolo;
    QPushButton* ButtonDescrAsseX;
    QLineEdit* EditDescrAsseX;
    QPushButton* ButtonDescrAsseY;
    QLineEdit* EditDescrAsseY;
    QPushButton* ButtonDescrAsseZ;
    QLineEdit* EditDescrAsseZ;
    TRadioGroup* RadioGroup1;
    TRadioGroup* RadioGroup2;
    TRadioGroup* RadioGroup3;
    TRadioGroup* RadioGroup4;
    QPushButton* ButtonVisualizza;
    QPushButton* ButtonChiudi;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // The chart table: folder W + "QUERY\RISPTMP\GRAFTMP", file "GRAFTMP.DB" or a substitute.
    LocalTable TabGrafTmp;
    bool TabGrafTmpUsata = false;
    static QString NomeGrafTmp() { return QStringLiteral("GRAFTMP.DB"); }
    QString CartellaGrafTmp() const;

    void EditDescrizione1Change();
    void EditValoreChange();
    void ButtonCampiValoriAggiuntiviClick();
    void SettaFormCampiValoriAggiuntivi();
    void ButtonOKClick();
    void ButtonCancelClick();
    void SettaFormOriginaria();
    void ButtonVisualizzaClick();
    void CreaTabGrafTmp();
    void RiempiTabGrafTmp();
    void FormClose();

    // The template the dialog's choices name now (empty without a chart type).
    QString ModelloScelto() const;
    TestiGrafico Testi() const;

    void done(int risultato) override;

private:
    void creaControlli();
    // The y candidates: positions of the result's number columns not named as the x column.
    std::vector<int> candidatiValore() const;
    const Field* campo(const QVariant& colonna) const;
    void visualizza();
    void serieAlGruppoXY();

    DataSet& m_risultato;
    QString m_directoryLavoro;
    QString m_directoryBin;
    QString m_ditta;
    QString m_cartellaGrafTmp;
    QStringList m_sostitutiUsati;
    bool m_interno = false;
};

} // namespace lp
