#pragma once
// The designer of a list definition ("Design Lists"): the page's orientation and paper, the
// list's columns (added, removed, moved; header, expression, width, alignment; the expression
// chosen from the variables and fields the program defined), the text objects (added, removed;
// text, font, position), a live preview of the first page with the program's sample values, and
// "Salva", which writes the file back in its own format (every line it does not edit as read).

#include "engines/cm32l6/DefinizioneLista.h"
#include "engines/pages/Pagina.h"

#include <QDialog>
#include <QPageSize>
#include <QStringList>
#include <QtGui/qwindowdefs.h>
#include <functional>

class QComboBox;
class QLabel;
class QRadioButton;
class QTableWidget;

namespace cm32l6 {

class LavoroLista;
class PannelloTesti;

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
    void riempiFormati();
    void riempiColonne();
    void colonnaCambiata(int riga, int colonna);
    void selezionaColonna(int riga);
    void sposta(int verso);
    void aggiungiColonnaScelta();
    void eliminaColonnaCorrente();
    void orientamentoCambiato();
    void formatoCambiato();
    void aggiornaAnteprima();
    std::vector<BloccoRighe*> blocchiColonne();

    DefinizioneLista m_d;
    QString m_file;
    QStringList m_nomi;
    Valori m_valori;
    bool m_riempiendo = false;
    QRadioButton* m_verticale = nullptr;
    QRadioButton* m_orizzontale = nullptr;
    QComboBox* m_formato = nullptr;
    std::vector<QPageSize> m_formati;   // the sizes of m_formato's items of data 0, 1, ...
    QTableWidget* m_colonne = nullptr;
    QLabel* m_larghezza = nullptr;
    QComboBox* m_nomiCampi = nullptr;
    PannelloTesti* m_pannelloTesti = nullptr;
    QLabel* m_anteprima = nullptr;
    QLabel* m_errore = nullptr;
};

// Opens the designer on the file, modal; the job's variables and fields give the names and
// sample values. The library's result: LL_OK once saved, LL_ERR_USER_ABORTED when closed without
// saving, LL_ERR_FILE_NOT_FOUND or LL_ERR_BAD_DEFINITION when the file is missing or unreadable.
int apriDesigner(LavoroLista& lavoro, WId finestra, const QString& titolo, const QString& file);

} // namespace cm32l6
