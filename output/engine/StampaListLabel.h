#pragma once
// The report library "CM32L6.DLL" as the print command meets it: the advanced print of the
// result rows, the simple print of the text listing's lines, and the designer of a definition.
// The program reaches the library only through these calls; ApriListLabel gives the one that
// loads the library by name.

#include <QString>
#include <memory>

class QWidget;

namespace lp {

class StampaListLabel {
public:
    virtual ~StampaListLabel() = default;
    // StampaReportLstAvanzato (print options, definition file): the rows of the printed dataset.
    virtual void StampaReportLstAvanzato(int opzioni, const QString& file) = 0;
    // StampaReportLSTStandard (print options, definition file): the lines of the text listing.
    virtual void StampaReportLSTStandard(int opzioni, const QString& file) = 0;
    // The designer on the definition file ("Edita report").
    virtual void ApriDesigner(const QString& file) = 0;
};

// The report library loaded by name for one run over the window. When the library is missing
// every call shows "Attenzione: file ""CM32L6.DLL"" mancante"; when it lacks an entry of the
// program, "Attenzione: funzione ""<name>"" non trovata nel file ""CM32L6.DLL""".
std::unique_ptr<StampaListLabel> ApriListLabel(QWidget* finestra);

// The library's file name as the program gives it.
QString NomeLibreriaReport();

} // namespace lp
