#include "output/engine/StampaListLabel.h"

#include "platform/Dialogs.h"
#include "platform/Library.h"

namespace lp {

namespace {

// The library's entries the program's print and design runs rely on.
constexpr const char* VociLibreria[] = {
    "LlDefineVariableStart", "LlDefineFieldStart", "LlDefineVariableExtA", "LlDefineFieldExtA",
    "LlPrintWithBoxStartA", "LlPrintSetOption", "LlPrintOptionsDialogA", "LlPrint", "LlPrintFields",
    "LlPrintFieldsEnd", "LlPrintSetBoxTextA", "LlPrintEnd", "LlPreviewDisplayA", "LlPreviewDeleteFilesA",
    "LlDefineLayoutA"};

class ListLabelCM32L6 : public StampaListLabel {
public:
    explicit ListLabelCM32L6(QWidget* finestra) : m_finestra(finestra) {}

    void StampaReportLstAvanzato(int, const QString&) override { esegui(); }
    void StampaReportLSTStandard(int, const QString&) override { esegui(); }
    void ApriDesigner(const QString&) override { esegui(); }

private:
    // Loads the library and checks its entries; says why it cannot go on.
    bool carica()
    {
        if (!m_libreria.isLoaded() && !m_libreria.load(NomeLibreriaReport())) {
            messageBox(MessageKind::Warning,
                       QStringLiteral("Attenzione: file \"") + NomeLibreriaReport() + QStringLiteral("\" mancante"),
                       Buttons::Ok, m_finestra);
            return false;
        }
        for (const char* voce : VociLibreria)
            if (!m_libreria.resolve(voce)) {
                messageBox(MessageKind::Warning,
                           QStringLiteral("Attenzione: funzione \"") + QLatin1String(voce)
                               + QStringLiteral("\" non trovata nel file \"") + NomeLibreriaReport() + QStringLiteral("\""),
                           Buttons::Ok, m_finestra);
                return false;
            }
        return true;
    }

    void esegui()
    {
        if (!carica())
            return;
        messageBox(MessageKind::Warning,
                   QStringLiteral("Attenzione: la stampa con il file \"") + NomeLibreriaReport()
                       + QStringLiteral("\" non è disponibile in questa versione"),
                   Buttons::Ok, m_finestra);
    }

    QWidget* m_finestra;
    Library m_libreria;
};

} // namespace

QString NomeLibreriaReport() { return QStringLiteral("CM32L6.DLL"); }

std::unique_ptr<StampaListLabel> ApriListLabel(QWidget* finestra) { return std::make_unique<ListLabelCM32L6>(finestra); }

} // namespace lp
