#pragma once
// The host's end on a request of the operating system (SIGTERM, SIGINT): the open dialogs and
// message boxes are cancelled (their "no" answer, so nothing more is saved), every event loop
// ends, and once the host's loop has returned the library's windows are released, each rolling back what it had not
// saved and closing its connections, then the host's own window; the host then ends with code
// 128 + the signal's number. Should that not be over within a few seconds, the process ends all
// the same (the server rolls back whatever a process left open).

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace lp {

class ChiusuraOrdinata : public QObject {
    Q_OBJECT
public:
    explicit ChiusuraOrdinata(QWidget* finestraHost, QObject* parent = nullptr);

    // Starts the end; a later request while it runs changes nothing.
    void richiedi(int segnale);
    // After the host's event loop has returned: releases the windows when an end was asked for.
    void rilasciaFinestre();

private:
    void passo();

    QPointer<QWidget> m_finestraHost;
    QTimer m_passi;
    int m_segnale = 0;
    bool m_uscitaChiesta = false;
};

} // namespace lp
