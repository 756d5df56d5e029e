#pragma once
// The report library "CM32L6.DLL" as the print command meets it: the advanced print of the
// result rows, the simple print of the text listing's lines, and the designer of a definition.
// The program reaches the library only through these calls; ApriListLabel gives the one that
// loads the library by name.

#include "output/report/ColonnaStampa.h"

#include <QString>
#include <memory>
#include <vector>

class QWidget;

namespace lp {

class DataSet;
class Query;
class LocalTable;

// What the advanced print and the designer read of the query window: the printed dataset D
// with its columns (in column order, with the engine's codes), the kind, the variables' texts
// and the working directory DirectoryLavoro.
struct DatiStampaLST {
    DataSet* dataSet = nullptr;
    // D when the server can give its rows again (the result, not the one-record view nor the
    // work table of the procedural columns): the print reads them through a cursor of its own.
    Query* risultatoServer = nullptr;
    std::vector<ColonnaStampa> colonne;
    bool vistaRecord = false;
    int tipoStampaCorrente = 0;
    bool ciSonoTotali = false;     // CiSonoTotali: the designer reads it, the print sets it
    bool numeraPagine = true;      // the print dialog's CheckNumeraPagine
    QString titolo;
    QString note;
    QString directoryLavoro;
};

class StampaListLabel {
public:
    virtual ~StampaListLabel() = default;
    // StampaReportLstAvanzato (print options, definition file): the rows of the printed dataset,
    // then the totals row; deletes "Stampe\KBXTemp.lst" of the working directory afterwards.
    virtual void StampaReportLstAvanzato(int opzioni, const QString& file, DatiStampaLST& dati) = 0;
    // StampaReportLSTStandard (print options, definition file): the lines of the text listing,
    // page by page, from its page table TESTATT and line table RIGHET.
    virtual void StampaReportLSTStandard(int opzioni, const QString& file, const LocalTable& pagine,
                                         const LocalTable& righe) = 0;
    // The designer on the definition file ("Edita report"), offered the advanced kind's names.
    virtual void ApriDesigner(const QString& file, DatiStampaLST& dati) = 0;
};

// The report library loaded by name for one run over the window. When the library is missing
// every call shows "Attenzione: file ""CM32L6.DLL"" mancante"; when it lacks an entry of the
// program, "Attenzione: funzione ""<name>"" non trovata nel file ""CM32L6.DLL""".
std::unique_ptr<StampaListLabel> ApriListLabel(QWidget* finestra);

// The library's file name as the program gives it.
QString NomeLibreriaReport();

} // namespace lp
