#pragma once
// The local work tables the engine reads, written as the program writes them: the listing's
// page and line tables (TESTATT, RIGHET) and the chart table (GRAFTMP); and the preview window
// the engine opens, found and worked as a user would.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace lptest {

// Pages of lines: page n holds pagine[n - 1]. The page table gets one record per page.
void scriviElenco(const QString& percorsoPagine, const QString& percorsoRighe, const QList<QStringList>& pagine);
// Rows (Descrizione1, Descrizione2, Valore) of the chart table.
void scriviGrafico(const QString& percorso, const QList<QVariantList>& righe);

// The engine's preview windows open now.
QList<QWidget*> anteprime();
void chiudiAnteprime();
// Presses the window's button of that object name (the file chooser it opens is worked by a
// ModalScript that watches).
bool premi(QWidget* finestra, const QString& bottone);
// The text of a PDF file, page by page (pdftotext -layout).
QStringList testoPdf(const QString& percorso);

} // namespace lptest
