#pragma once
// The host's own window: what the host did (the lines it and the library logged) and a menu to
// open one more LottiPel window.

#include <QMainWindow>

class QListWidget;

namespace lp {

class FinestraHost : public QMainWindow {
    Q_OBJECT
public:
    explicit FinestraHost(qint32 utente, QWidget* parent = nullptr);
    void aggiungiRiga(const QString& riga);

signals:
    void nuovaFinestraRichiesta();

private:
    QListWidget* m_registro;
};

} // namespace lp
