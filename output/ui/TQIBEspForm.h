#pragma once
// The export dialog "Esporta - Ditta: <company>": the kind, the destination folder and file (or
// table) name, the separator, fixed-length columns, memo handling and the spreadsheet program.
// It reads and saves its settings in the company's section of the suite's settings file; the
// writers read its outcome and its controls after it closes.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;

namespace lp {

class TQIBEspForm : public QDialog {
    Q_OBJECT
public:
    // nomeFile and separatore are the caller's proposals, overwritten on OK (the file text
    // becomes folder + name); ditta names the settings section.
    TQIBEspForm(QWidget* owner, QString& nomeFile, QString& separatore, const QString& ditta,
                const QString& fileImpostazioni);

    QPushButton* ButtonNomeFile;
    QLineEdit* EditNomeFile;
    QPushButton* ButtonPercorso;
    QLineEdit* EditPercorso;
    QPushButton* ButtonEsegExcel;
    QLineEdit* EditEseguibileExcel;
    QPushButton* ButtonExcelPreimpostato;
    QLineEdit* EditExcelPreimpostato;
    QPushButton* ButtonSeparatore;
    QLineEdit* EditSeparatore;
    QCheckBox* ButtonLunghezzaFissa;
    QCheckBox* CheckStampaMemoEstesi;
    QLabel* Label1;
    QLineEdit* EditTagSostRitornoCapo;
    QCheckBox* CheckRTFInChiaro;
    QCheckBox* CheckSaltaIntestazioni;
    TRadioGroup* EditTipoExport;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* BitBtnApriExcel;

    // The most characters the user can type into EditNomeFile and EditSeparatore.
    static constexpr int LunghezzaNomeFile = 12;
    static constexpr int LunghezzaSeparatore = 1;

    // 1 OK, 2 cancel, 8 "Apri Excel", 0 otherwise.
    int Scelta = 0;
    QString TipoExport;
    QString StampaMemoEstesi;
    QString StampaMemoEstesiTag;
    QString NomeFileIniziale;

    void CaricaImpostazioni();
    void EditTipoExportClick();
    void ButtonLunghezzaFissaClick();
    void CheckStampaMemoEstesiClick();
    void ButtonPercorsoClick();
    void ButtonEsegExcelClick();
    void ButtonExcelPreimpostatoClick();
    void OKBtnClick();
    void BitBtnApriExcelClick();
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OKButton();
    QString scegliFile(const char* nome, const QString& titolo, const QStringList& filtri);

    QString& m_nomeFile;
    QString& m_separatore;
    QString m_ditta;
    QString m_fileImpostazioni;
    QString m_cartella;
};

} // namespace lp
