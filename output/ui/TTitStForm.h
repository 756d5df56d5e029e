#pragma once
// The print options dialog "Dialog": title and notes, the print kind, orientation, page
// numbering, memo handling, lines per page and the report name, with the six settings of the
// company's section of the suite's settings file read at creation and written on OK.

#include "output/report/DefinizioneReportLST.h"
#include "output/report/PianoStampa.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;

namespace lp {

// The three kind texts, in their order.
QStringList VociTipoReport();

class TTitStForm : public QDialog {
    Q_OBJECT
public:
    // titolo, numeraPagine and note are the caller's, filled on OK; ditta names the settings
    // section.
    TTitStForm(QWidget* owner, QString& titolo, bool& numeraPagine, const QString& ditta, QString& note,
               const QString& fileImpostazioni);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLineEdit* EditTitolo;
    QLineEdit* EditNoteDefault;
    QLineEdit* EditNumeroRigheStQuery;
    QLineEdit* EditNomeReport;
    TRadioGroup* RadioGroup1;
    TRadioGroup* RadioGroup2;
    QCheckBox* CheckNumeraPagine;
    QCheckBox* CheckStampaMemoEstesi;
    QPushButton* ButtonSfoglia;
    QPushButton* ButtonFontStampa;
    QPushButton* ButtonEditReport;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // The font chooser's font, and the dialog's own print font (Arial 8, regular, at creation).
    FontStampa FontDialog1;
    FontStampa FontDialogo;
    // The file chooser's start folder and its filter ("description|pattern|...").
    QString InitialDirOpenDialog1;
    QString FiltroOpenDialog1;

    // 1 OK, 2 cancel, 0 otherwise.
    int Scelta = 0;
    QString RigheStampa;
    QString NomeReport;
    QString MemoEstesi;

    // The query window's handlers, hooked on after creation: ButtonEditReportClick,
    // EditMemoEstesiClick (memo and page-numbering boxes), ButtonFontStampaClick, CambiamentoOpzioni.
    std::function<void()> OnButtonEditReport;
    std::function<void()> OnEditMemoEstesi;
    std::function<void()> OnButtonFontStampa;
    std::function<void()> OnCambiamentoOpzioni;

    int Tipo() const;
    bool Orizzontale() const;

    void RadioGroup1Click();
    void ButtonSfogliaClick();
    void OKBtnClick();
    void CancelBtnClick();
    // Runs the font chooser on FontDialog1; true when the user confirmed a font.
    bool EseguiFontDialog1();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_ditta;
    QString m_fileImpostazioni;
    QString& m_titolo;
    bool& m_numeraPagine;
    QString& m_note;
};

} // namespace lp
