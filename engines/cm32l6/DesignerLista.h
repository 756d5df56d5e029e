#pragma once
// The designer of a list definition ("Design Lists"): the page's orientation, the list's
// columns (order, header, expression, width, alignment; the expression chosen from the
// variables and fields the program defined), the text objects (text, font), a live preview of
// the first page with the program's sample values, and "Salva", which writes the file back in
// its own format (every line it does not edit as read).

#include "engines/cm32l6/DefinizioneLista.h"
#include "engines/pages/Pagina.h"

#include <QDialog>
#include <QStringList>
#include <QtGui/qwindowdefs.h>
#include <functional>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace cm32l6 {

class LavoroLista;

class DesignerLista : public QDialog {
    Q_OBJECT
public:
    using Valori = std::function<std::optional<Valore>(const QString&, bool)>;
    DesignerLista(DefinizioneLista definizione, QString file, QStringList nomi, Valori valori, const QString& titolo,
                  QWidget* genitore);
    const DefinizioneLista& definizione() const { return m_d; }
    // Writes the file; false (the user told why) when it cannot.
    bool salva();
    // The first page as the preview shows it, laid out now.
    std::optional<pagine::Pagina> primaPagina(QString* errore) const;

private:
    void riempiColonne();
    void colonnaCambiata(int riga, int colonna);
    void sposta(int verso);
    void orientamentoCambiato();
    void testoScelto();
    void testoCambiato();
    void aggiornaAnteprima();
    std::vector<BloccoRighe*> blocchiColonne();

    DefinizioneLista m_d;
    QString m_file;
    QStringList m_nomi;
    Valori m_valori;
    bool m_riempiendo = false;
    QRadioButton* m_verticale = nullptr;
    QRadioButton* m_orizzontale = nullptr;
    QTableWidget* m_colonne = nullptr;
    QComboBox* m_nomiCampi = nullptr;
    QListWidget* m_testi = nullptr;
    QLineEdit* m_testo = nullptr;
    QFontComboBox* m_font = nullptr;
    QSpinBox* m_punti = nullptr;
    QCheckBox* m_grassetto = nullptr;
    QCheckBox* m_corsivo = nullptr;
    QLabel* m_anteprima = nullptr;
    QLabel* m_errore = nullptr;
    QString m_famigliaMostrata;   // what the font box showed for the text's own font name
};

// Opens the designer on the file, modal; the job's variables and fields give the names and
// sample values. The library's result: LL_OK once saved, LL_ERR_USER_ABORTED when closed without
// saving, LL_ERR_FILE_NOT_FOUND or LL_ERR_BAD_DEFINITION when the file is missing or unreadable.
int apriDesigner(LavoroLista& lavoro, WId finestra, const QString& titolo, const QString& file);

} // namespace cm32l6
