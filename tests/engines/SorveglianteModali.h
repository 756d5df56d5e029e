#pragma once
// Works the boxes and dialogs the engine (another binary) shows: records each message box and
// presses OK; fills each file chooser with the next file asked for and accepts it (or cancels
// it when none is left); accepts the print dialog printing to a file when one is given.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QWidget;

namespace lptest {

class SorveglianteModali : public QObject {
    Q_OBJECT
public:
    SorveglianteModali();
    QStringList messaggi;     // the texts of the boxes seen
    QStringList file;         // files to give the next choosers, in turn
    QStringList dialoghi;     // object names of the dialogs seen
    // The print dialog prints to this PDF file (its "file" printer) when set; else it is cancelled.
    QString fileStampa;

private:
    void guarda();
    QTimer m_timer;
    QPointer<QWidget> m_visto;
};

} // namespace lptest
