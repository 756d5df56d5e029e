#pragma once
// The print options dialog: where the report goes (the preview, a printer, a PDF file), the
// copies, the pages, the paper and the orientation. Its controls carry their names for the tests.

#include <QDialog>
#include <QPageSize>
#include <QSize>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace cm32l6 {

struct SceltaStampa {
    enum class Destinazione { Anteprima, Stampante, Pdf };
    Destinazione destinazione = Destinazione::Anteprima;
    QString stampante;      // its name; empty: the default printer
    QString filePdf;
    int copie = 1;
    int daPagina = 0;       // 0: every page
    int aPagina = 0;
    bool orizzontale = false;
    // The paper; invalid: the definition's own page, paginaReport (thousandths of a mm).
    QPageSize formato;
    QSize paginaReport;
};

class DialogoOpzioni : public QDialog {
    Q_OBJECT
public:
    DialogoOpzioni(const QString& titolo, const SceltaStampa& proposta, QWidget* genitore);
    SceltaStampa scelta() const;

private:
    void aggiorna();
    void sfoglia();
    void riempiFormati();

    QComboBox* m_destinazione = nullptr;
    QLineEdit* m_file = nullptr;
    QPushButton* m_sfoglia = nullptr;
    QSpinBox* m_copie = nullptr;
    QRadioButton* m_tutte = nullptr;
    QRadioButton* m_intervallo = nullptr;
    QSpinBox* m_da = nullptr;
    QSpinBox* m_a = nullptr;
    QRadioButton* m_verticale = nullptr;
    QRadioButton* m_orizzontale = nullptr;
    QComboBox* m_formato = nullptr;
    QPushButton* m_ok = nullptr;
    QSize m_paginaReport;
    std::vector<QPageSize> m_formati;   // the combo's sizes; an item of data -1 is the report's own
};

} // namespace cm32l6
