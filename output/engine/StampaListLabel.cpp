/*
 * Prints report layouts and opens them for editing, driving the report library through function
 * pointers taken from it at run time. Each public call follows one path: carica() loads the
 * library and fills the pointers, a Componente opens the job, definisci() hands over names and
 * contents, and then either avvia(), the row loop and concludi() run, or the designer opens. The
 * pointers are null until carica() has succeeded, so it has to come first. Closing the job is tied
 * to the Componente's scope, so early returns and exceptions release it too.
 */
#include "output/engine/StampaListLabel.h"

#include "engines/cm32l6/cm32l6.h"
#include "output/report/CampiReportLST.h"
#include "output/report/ScritturaDefinizione.h"
#include "platform/Dialogs.h"
#include "platform/Library.h"
#include "platform/LocalTable.h"
#include "platform/Paths.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/SuspendedViews.h"

#include <QFile>
#include <QWidget>
#include <cmath>

namespace lp {

namespace {

// The library's entries the program's print and design runs rely on.
constexpr const char* VociLibreria[] = {
    "LlDefineVariableStart", "LlDefineFieldStart", "LlDefineVariableExtA", "LlDefineFieldExtA",
    "LlPrintWithBoxStartA", "LlPrintSetOption", "LlPrintOptionsDialogA", "LlPrint", "LlPrintFields",
    "LlPrintFieldsEnd", "LlPrintSetBoxTextA", "LlPrintEnd", "LlPreviewDisplayA", "LlPreviewDeleteFilesA",
    "LlDefineLayoutA", "LlJobOpen", "LlJobClose", "LlSetDlgboxMode", "LlSetOption"};

constexpr int StileDialoghi = 10;   // plain buttons with bitmaps
// The library's answer when the content did not fit the current page: the same call has to be
// repeated, for a row after a new LlPrint, or that content would be missing from the print.
constexpr int SiRipete = LL_WRN_REPEAT_DATA;

// The current record of the dataset as the fields' values.
RigaCampiLST RigaCorrente(const DataSet& d)
{
    // Entry i belongs to field i of the dataset. A NULL field keeps its asString() text and the
    // default number and date of ValoreCampoLST.
    RigaCampiLST riga;
    for (int i = 0; i < d.fieldCount(); ++i) {
        const Field* f = d.field(i);
        ValoreCampoLST v;
        v.testo = f->asString();
        if (!f->isNull()) {
            // The number has to be read first, because the Float case below rewrites the text from
            // v.numero.
            if (isNumericKind(f->kind()))
                v.numero = f->asFloat();
            // A double's content reads back as the same double (its text of the conventions
            // keeps fifteen digits: the largest double's would read as no number at all).
            if (f->kind() == FieldKind::Float)
                v.testo = NumeroDoppioLST(v.numero);
            if (f->kind() == FieldKind::Date)
                v.data = f->asDate();
        }
        riga.push_back(v);
    }
    return riga;
}

// Progress for the library's box, rounded to the nearest whole: 1 of 3 gives 33, 2 of 3 gives 67.
// A total of zero gives 0 instead of a division by zero.
int Percento(double parte, double tutto) { return tutto > 0 ? int(std::lround(parte / tutto * 100)) : 0; }

// One object can serve several runs: the loaded library stays in m_libreria between calls, while
// each call opens a job of its own.
class ListLabelCM32L6 : public StampaListLabel {
public:
    explicit ListLabelCM32L6(QWidget* finestra) : m_finestra(finestra) {}

    void StampaReportLstAvanzato(int opzioni, const QString& file, DatiStampaLST& dati) override
    {
        if (!carica())
            return;
        DataSet* d = dati.dataSet;
        // 1. The component; D's views are not told of the walk.
        Componente c(*this);
        if (c.job <= 0 || !d)
            return;
        // Declared after c and so destroyed before it: the views resume before the job is closed,
        // also when an exception leaves the method.
        SuspendedViews viste(*d, SuspendedViews::Place::AsLeft);
        d->first();
        // 2.
        dati.ciSonoTotali = CiSonoTotaliDi(dati.colonne, dati.vistaRecord);
        // campi captures this array by reference, so its calls during the run all work on the same
        // totals.
        TotaliColonne totali{};
        const StatoCampiLST stato{dati.tipoStampaCorrente, dati.ciSonoTotali, false};
        const auto variabili = [&] { definisci(m_LlDefineVariableExtA, c.job, VariabiliLSTAvanzata(dati.numeraPagine, dati.titolo, dati.note)); };
        const auto campi = [&] {
            // At the end of the dataset there is no record to read, and CampiLSTAvanzata gets a
            // null row instead. The totals line of step 8 relies on this, and so does an empty
            // result in step 3.
            const RigaCampiLST riga = d->eof() ? RigaCampiLST{} : RigaCorrente(*d);
            definisci(m_LlDefineFieldExtA, c.job, CampiLSTAvanzata(dati.colonne, d->eof() ? nullptr : &riga, stato, totali));
        };
        // 3.
        variabili();
        campi();
        // 4., 5.
        if (avvia(c.job, file, opzioni)) {
            // 6.
            totali.fill({});
            m_LlPrint(c.job);
            const DataSet::Bookmark posizione = d->bookmark();
            // 7.
            const int righe = d->recordCount();
            d->first();
            // campi() stays outside the repeat loop, so a row that moves to the next page is
            // defined once and its values are not handed to the totals again. Only the variables
            // are renewed for the new page.
            const auto stampaRiga = [&] {
                campi();
                while (m_LlPrintFields(c.job) == SiRipete) {
                    variabili();
                    m_LlPrint(c.job);
                }
            };
            // n counts from 1, so with 50 rows the first shows 2 and the last 100.
            for (int n = 1; !d->eof(); ++n) {
                m_LlPrintSetBoxTextA(c.job, "Preparazione alla stampa in corso...", Percento(n, righe));
                stampaRiga();
                d->next();
            }
            // A result whose reading broke is not printed as if whole.
            raiseIfReadBroken(*d);
            // 8. Past the last row: "TipoRiga" = "TOTALI" and the final totals.
            if (dati.ciSonoTotali)
                stampaRiga();
            // 9.
            concludi(c.job, file, opzioni);
            // The loop leaves the dataset past its last row; this returns it to the record it was
            // on when the rows began to print, provided there was one and it still exists.
            if (posizione != DataSet::NoBookmark && d->bookmarkValid(posizione))
                d->gotoBookmark(posizione);
        }
        // 10. (D's views resume when viste ends.)
        const QString temporaneo = PercorsoSenzaMaiuscole(dati.directoryLavoro + QStringLiteral("Stampe\\KBXTemp.lst"));
        if (fileExists(temporaneo))
            QFile::remove(temporaneo);
    }

    void StampaReportLSTStandard(int opzioni, const QString& file, const LocalTable& pagine, const LocalTable& righe) override
    {
        if (!carica())
            return;
        // 1. The local tables have no views: their records are read once, in their order.
        Componente c(*this);
        if (c.job <= 0)
            return;
        // A table that is not open counts as empty: without pages the loop below does nothing and
        // the print is simply concluded.
        const QList<QVariantList> recordPagine = pagine.isOpen() ? pagine.rows() : QList<QVariantList>{};
        const QList<QVariantList> recordRighe = righe.isOpen() ? righe.rows() : QList<QVariantList>{};
        const std::vector<LocalColumn> colonnePagine = pagine.isOpen() ? pagine.columns() : std::vector<LocalColumn>{};
        const std::vector<LocalColumn> colonneRighe = righe.isOpen() ? righe.columns() : std::vector<LocalColumn>{};
        const auto defineVars1 = [&](const QVariantList& r) { definisci(m_LlDefineVariableExtA, c.job, CampiRecordListino(colonnePagine, r)); };
        const auto defineFields1 = [&](const QVariantList& r) { definisci(m_LlDefineFieldExtA, c.job, CampiRecordListino(colonneRighe, r)); };
        // 2.
        m_LlDefineVariableStart(c.job);
        m_LlDefineFieldStart(c.job);
        // The first page and the first line act as samples, so that the names are defined before
        // the start. On an empty list value(0) gives an empty record.
        defineVars1(recordPagine.value(0));
        defineFields1(recordRighe.value(0));
        // 3., 4.
        if (!avvia(c.job, file, opzioni))
            return;
        // 5.
        const double tutte = double(recordRighe.size()) * double(recordPagine.size());
        int conta = 1;
        for (const QVariantList& pagina : recordPagine) {
            defineVars1(pagina);
            m_LlPrint(c.job);
            const QString numero = pagina.value(0).toString();
            for (const QVariantList& riga : recordRighe) {
                m_LlPrintSetBoxTextA(c.job, "Stampa in corso...", Percento(conta, tutte));
                // The first column of both tables holds the page number, compared as text. Each
                // page scans all the lines, so they need not be grouped by page, but within a page
                // they print in table order.
                if (riga.value(0).toString() == numero) {
                    defineFields1(riga);
                    // The page's variables are still the ones defined above, so a continuation
                    // page needs only LlPrint before the row is tried again.
                    while (m_LlPrintFields(c.job) == SiRipete)
                        m_LlPrint(c.job);
                }
                ++conta;
            }
        }
        // 6.
        concludi(c.job, file, opzioni);
    }

    void ApriDesigner(const QString& file, DatiStampaLST& dati) override
    {
        if (!carica())
            return;
        Componente c(*this);
        if (c.job <= 0)
            return;
        TotaliColonne totali{};
        // The last value is true here and false in the print. ciSonoTotali is taken from dati as
        // it stands, not worked out again.
        const StatoCampiLST stato{dati.tipoStampaCorrente, dati.ciSonoTotali, true};
        RigaCampiLST riga;
        // The designer also opens without a dataset or a current record: the fields are then
        // defined from a null row. The dataset is read where it stands and never moved.
        const bool suRiga = dati.dataSet && !dati.dataSet->eof() && !dati.dataSet->isEmpty();
        if (suRiga)
            riga = RigaCorrente(*dati.dataSet);
        m_LlDefineVariableStart(c.job);
        definisci(m_LlDefineVariableExtA, c.job, VariabiliLSTAvanzata(dati.numeraPagine, dati.titolo, dati.note));
        m_LlDefineFieldStart(c.job);
        definisci(m_LlDefineFieldExtA, c.job, CampiLSTAvanzata(dati.colonne, suRiga ? &riga : nullptr, stato, totali));
        m_LlDefineLayoutA(c.job, finestra(), "Design Lists", LL_PROJECT_LIST, nativo(file).constData());
    }

private:
    // One library job from creation to release, with the job settings applied.
    struct Componente {
        // Needs a successful carica(), since the job is opened through one of its pointers. A job
        // of zero or less means the opening failed: callers test for it, and the destructor then
        // closes nothing.
        explicit Componente(ListLabelCM32L6& l) : ll(l), job(l.m_LlJobOpen(CMBTLANG_DEFAULT))
        {
            if (job <= 0)
                return;
            // The dialog mode takes no job and so is set for the library, while the option below
            // belongs to this job.
            ll.m_LlSetDlgboxMode(StileDialoghi);
            ll.m_LlSetOption(job, LL_OPTION_MULTIPLE_TABLELINES, 1);
        }
        ~Componente()
        {
            if (job > 0)
                ll.m_LlJobClose(job);
        }
        // A copy would close the same job a second time.
        Componente(const Componente&) = delete;
        Componente& operator=(const Componente&) = delete;
        ListLabelCM32L6& ll;
        int32_t job;
    };

    // The bytes are a temporary: constData() on the result is valid only until the end of the
    // calling expression, so the pointer must not be stored.
    static QByteArray nativo(const QString& testo) { return testo.toUtf8(); }

    // The library wants the native handle of the top-level window, not of the inner widget.
    // Without a window it gets 0.
    uintptr_t finestra() const { return m_finestra ? uintptr_t(m_finestra->window()->winId()) : 0; }

    template <typename Fn>
    static void definisci(Fn definizione, int32_t job, const CampiLST& campi)
    {
        for (const CampoLST& campo : campi)
            definizione(job, nativo(campo.nome).constData(), nativo(campo.contenuto).constData(), campo.tipo, nullptr);
    }

    // The print's start with its messages, then the options dialog: true when rows are to print.
    bool avvia(int32_t job, const QString& file, int opzioni)
    {
        // opzioni chooses the print's destination, and concludi() compares the same value with
        // LL_PRINT_PREVIEW, so both need the same one.
        const int esito = m_LlPrintWithBoxStartA(job, LL_PROJECT_LIST, nativo(file).constData(), opzioni, LL_BOXTYPE_PROGRESS,
                                                 finestra(), "Stampa in corso...");
        if (esito == LL_ERR_FILE_NOT_FOUND)
            messageBox(MessageKind::Warning,
                       QStringLiteral("Attenzione: file ") + file + QStringLiteral(" non trovato, impossibile continuare"),
                       Buttons::Ok, m_finestra);
        else if (esito != LL_OK)
            messageBox(MessageKind::Warning,
                       QStringLiteral("Attenzione: il file ") + file + QStringLiteral(" non \u00E8 un report valido per questa query")
                           + QStringLiteral("\r\nSugg.: controllare i campi con totali alla fine."),
                       Buttons::Ok, m_finestra);
        m_LlPrintSetOption(job, LL_PRNOPT_COPIES, LL_COPIES_DEFAULT);
        // Anything but LL_OK, such as a cancelled dialog, gives false, and the callers then print
        // no rows and skip concludi().
        return m_LlPrintOptionsDialogA(job, finestra(), "Configurazione parametri di stampa") == LL_OK;
    }

    // The list's end, the print's end and, for the preview, the preview and its files' deletion.
    void concludi(int32_t job, const QString& file, int opzioni)
    {
        // The body is empty because the call itself does the work: it is repeated until the end of
        // the list has found its room.
        while (m_LlPrintFieldsEnd(job) == SiRipete) {
        }
        m_LlPrintEnd(job, 0);
        // LlPrintEnd has to come first, as it completes the preview that is shown here. The files
        // can go only after the display.
        if (opzioni == LL_PRINT_PREVIEW) {
            m_LlPreviewDisplayA(job, nativo(file).constData(), "", finestra());
            m_LlPreviewDeleteFilesA(job, nativo(file).constData(), "");
        }
    }

    // Loads the library and checks its entries; says why it cannot go on.
    bool carica()
    {
        // A library already loaded is kept, but its entries are checked and assigned again on each
        // call.
        if (!m_libreria.isLoaded() && !m_libreria.load(NomeLibreriaReport())) {
            messageBox(MessageKind::Warning,
                       QStringLiteral("Attenzione: file \"") + NomeLibreriaReport() + QStringLiteral("\" mancante"),
                       Buttons::Ok, m_finestra);
            return false;
        }
        // All names are checked before the first pointer is assigned. A new entry therefore needs
        // its name in VociLibreria, an LL_VOCE line and a member.
        for (const char* voce : VociLibreria)
            if (!m_libreria.resolve(voce)) {
                messageBox(MessageKind::Warning,
                           QStringLiteral("Attenzione: funzione \"") + QLatin1String(voce)
                               + QStringLiteral("\" non trovata nel file \"") + NomeLibreriaReport() + QStringLiteral("\""),
                           Buttons::Ok, m_finestra);
                return false;
            }
// The one name gives the member, its type and the entry: LL_VOCE(LlPrint) becomes m_LlPrint =
// m_libreria.resolveAs<LlPrintFn>("LlPrint").
#define LL_VOCE(n) m_##n = m_libreria.resolveAs<n##Fn>(#n)
        LL_VOCE(LlJobOpen);
        LL_VOCE(LlJobClose);
        LL_VOCE(LlSetDlgboxMode);
        LL_VOCE(LlSetOption);
        LL_VOCE(LlDefineVariableStart);
        LL_VOCE(LlDefineFieldStart);
        LL_VOCE(LlDefineVariableExtA);
        LL_VOCE(LlDefineFieldExtA);
        LL_VOCE(LlPrintWithBoxStartA);
        LL_VOCE(LlPrintSetOption);
        LL_VOCE(LlPrintOptionsDialogA);
        LL_VOCE(LlPrint);
        LL_VOCE(LlPrintFields);
        LL_VOCE(LlPrintFieldsEnd);
        LL_VOCE(LlPrintSetBoxTextA);
        LL_VOCE(LlPrintEnd);
        LL_VOCE(LlPreviewDisplayA);
        LL_VOCE(LlPreviewDeleteFilesA);
        LL_VOCE(LlDefineLayoutA);
#undef LL_VOCE
        return true;
    }

    // Not owned and possibly null; when set, it has to outlive this object, which uses it as the
    // parent of messages and dialogs.
    QWidget* m_finestra;
    // The pointers below lead into this library and may be called only while it stays loaded.
    Library m_libreria;
    LlJobOpenFn m_LlJobOpen = nullptr;
    LlJobCloseFn m_LlJobClose = nullptr;
    LlSetDlgboxModeFn m_LlSetDlgboxMode = nullptr;
    LlSetOptionFn m_LlSetOption = nullptr;
    LlDefineVariableStartFn m_LlDefineVariableStart = nullptr;
    LlDefineFieldStartFn m_LlDefineFieldStart = nullptr;
    LlDefineVariableExtAFn m_LlDefineVariableExtA = nullptr;
    LlDefineFieldExtAFn m_LlDefineFieldExtA = nullptr;
    LlPrintWithBoxStartAFn m_LlPrintWithBoxStartA = nullptr;
    LlPrintSetOptionFn m_LlPrintSetOption = nullptr;
    LlPrintOptionsDialogAFn m_LlPrintOptionsDialogA = nullptr;
    LlPrintFn m_LlPrint = nullptr;
    LlPrintFieldsFn m_LlPrintFields = nullptr;
    LlPrintFieldsEndFn m_LlPrintFieldsEnd = nullptr;
    LlPrintSetBoxTextAFn m_LlPrintSetBoxTextA = nullptr;
    LlPrintEndFn m_LlPrintEnd = nullptr;
    LlPreviewDisplayAFn m_LlPreviewDisplayA = nullptr;
    LlPreviewDeleteFilesAFn m_LlPreviewDeleteFilesA = nullptr;
    LlDefineLayoutAFn m_LlDefineLayoutA = nullptr;
};

} // namespace

QString NomeLibreriaReport() { return QStringLiteral("CM32L6.DLL"); }

// Nothing is loaded yet: a missing library shows at the first print or designer call.
std::unique_ptr<StampaListLabel> ApriListLabel(QWidget* finestra) { return std::make_unique<ListLabelCM32L6>(finestra); }

} // namespace lp
