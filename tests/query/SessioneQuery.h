#pragma once
// The query window opened by its own routine on a table of a database, worked by a test script
// while it is shown, with the message boxes recorded and the nested dialogs handed to the test
// (through a ModalScript: a check that fails in the window or in one of its dialogs closes them
// and cancels the dialogs that follow).

#include "query/ui/TIBLQueryForm.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalScript.h"

#include <QDialog>
#include <functional>

namespace lp {
class Database;
}

namespace querytest {

class SessioneQuery {
    lptest::ModalScript m_modali;

public:
    SessioneQuery(lp::Database& database, const QString& tabella, const QString& ditta = QStringLiteral("ALFA"));
    ~SessioneQuery();

    // Opens the window through ApriFinestraQuery, runs the script while it is shown, and returns
    // once it is closed (the script may close it; otherwise it is closed after the script). False
    // when no window was shown, or when a check failed while it was open.
    bool apri(const std::function<void(query::TIBLQueryForm&)>& script);

    // The dialogs the window opens, by object name; a dialog without a handler is cancelled.
    std::map<QString, std::function<int(QDialog&)>>& dialoghi;
    bool eseguiAllApertura = false;
    QStringList& dialoghiVisti;
    lptest::MessageRecorder messaggi;

    static QString condizione(query::TIBLQueryForm& f, int riga);
    static int mostra(query::TIBLQueryForm& f, int riga);
    static int righe(query::TIBLQueryForm& f);
    // Selects the Condizione cell of a row of DBGrid1 (from 0).
    static void vaiARiga(query::TIBLQueryForm& f, int riga);
    static int rigaDi(query::TIBLQueryForm& f, const QString& nome);
    // Types a condition into a row through the grid's cell editor and confirms it.
    static void scrivi(query::TIBLQueryForm& f, int riga, const QString& testo);
    static void tasto(query::TIBLQueryForm& f, Qt::Key tasto);
    // The values of the first column of the result, every row read.
    static QStringList primaColonna(query::TIBLQueryForm& f);

private:
    lp::Database& m_database;
    QString m_tabella;
    QString m_ditta;
    bool m_mostrata = false;
};

} // namespace querytest
