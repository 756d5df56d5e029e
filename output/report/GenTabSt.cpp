/*
 * Fills the page table and the line table that a text listing is printed from. The constructor
 * claims and empties both, then starts a paginator whose destination is the builder itself: text
 * given to AggiungiRiga goes to the paginator, which comes back through nuovaPagina and nuovaRiga
 * with the numbers to store. CreaListinoTesto runs the whole sequence, with TerminaUltimaPagina
 * after the last line. A LocalTableError met while creating, emptying or appending leaves as an
 * InOutError naming the table.
 */
#include "output/report/GenTabSt.h"

#include "platform/InOutError.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "services/CreaCartella.h"
#include "services/TabelleLavoro.h"

#include <QFileInfo>

namespace lp {

const QString TGenTabStForm::NomeTestatT = QStringLiteral("TESTATT.DB");
const QString TGenTabStForm::NomeRigheT = QStringLiteral("RIGHET.DB");

namespace {

constexpr int LunghezzaDescrizione = 136;

// The folder as an absolute path: creating a table makes its folder the current directory,
// which must not move the other table's folder.
QString CartellaAssoluta(const QString& directoryLavoro, const char* testo)
{
    // The two parts are joined without a separator, so directoryLavoro has to end with its own:
    // "C:\W" would give "C:\WSTAMPE\TEXT\TESTATT".
    const QString cartella = toNativeSeparators(directoryLavoro + QString::fromLatin1(testo));
    return QFileInfo(cartella.isEmpty() ? QStringLiteral(".") : cartella).absoluteFilePath();
}

[[noreturn]] void ErroreTabella(const LocalTable& tabella, const QString& motivo)
{
    throw InOutError(tabella.filePath(),
                     QStringLiteral("Errore sulla tabella di stampa \"%1\": %2").arg(tabella.filePath(), motivo));
}

void CreaTabella(LocalTable& tabella, const std::vector<LocalColumn>& campi, const QStringList& indice)
{
    tabella.close();
    try {
        CreaCartella(tabella.folder());
    } catch (const InOutError&) {
        // A folder that cannot be made shows up as a table that cannot be created.
    }
    try {
        tabella.create(campi, indice);
    } catch (const LocalTableError& e) {
        ErroreTabella(tabella, e.message());
    }
}

} // namespace

TGenTabStForm::TGenTabStForm(const QString& directoryLavoro, const QString& ditta, bool numeraPagine,
                             const TestataListino& testata, const QString& fileImpostazioni)
    : m_directoryLavoro(directoryLavoro), m_ditta(ditta)
{
    m_righePerPagina = IniFile(fileImpostazioni).readInteger(ditta, QStringLiteral("RigheStampaQuery"), 50);
    m_testatT = LocalTable(CartellaAssoluta(directoryLavoro, "STAMPE\\TEXT\\TESTATT"), NomeTestatT);
    m_righeT = LocalTable(CartellaAssoluta(directoryLavoro, "STAMPE\\TEXT\\RIGHET"), NomeRigheT);
    // A constructor that throws never gets its destructor run, so a substitute table already
    // claimed has to be deleted here before the exception goes on.
    try {
        preparaTabella(m_testatT, &TGenTabStForm::CreaTestatT);
        preparaTabella(m_righeT, &TGenTabStForm::CreaRigheT);
        // Built last because Inizia writes the first page at once and needs both tables open. The
        // cast is made here, inside the class, since make_unique cannot reach the private base.
        m_impaginatore = std::make_unique<ImpaginatoreListino>(testata, m_righePerPagina, numeraPagine,
                                                              static_cast<DestinazioneListino&>(*this));
        m_impaginatore->Inizia();
    } catch (...) {
        FormDestroy();
        throw;
    }
}

TGenTabStForm::~TGenTabStForm()
{
    FormDestroy();
}

// Any state other than EsisteLibera goes through crea, which leaves the table open; otherwise it
// is opened exclusively here.
void TGenTabStForm::preparaTabella(LocalTable& tabella, void (TGenTabStForm::*crea)())
{
    if (StatoTabellaLocale(tabella) != EsisteLibera)
        (this->*crea)();
    // Emptied while held: releasing it in between would let another user claim it.
    if (!tabella.isOpen() && !tabella.openExclusive())
        ErroreTabella(tabella, QStringLiteral("la tabella è in uso o non è una tabella di stampa"));
    try {
        tabella.empty();
    } catch (const LocalTableError& e) {
        ErroreTabella(tabella, e.message());
    }
}

void TGenTabStForm::CreaTestatT()
{
    CreaTabella(m_testatT, {{QStringLiteral("NumeroPagina"), FieldKind::SmallInt, 0, false}},
                {QStringLiteral("NumeroPagina")});
}

void TGenTabStForm::CreaRigheT()
{
    // Line numbers start again on each page, so the index needs the page number first to tell
    // lines apart.
    CreaTabella(m_righeT,
                {{QStringLiteral("NumeroPagina"), FieldKind::SmallInt, 0, false},
                 {QStringLiteral("NumeroRiga"), FieldKind::Float, 0, false},
                 {QStringLiteral("TipoRiga"), FieldKind::SmallInt, 0, false},
                 {QStringLiteral("Descrizione"), FieldKind::String, LunghezzaDescrizione, false}},
                {QStringLiteral("NumeroPagina"), QStringLiteral("NumeroRiga")});
}

void TGenTabStForm::AggiungiRiga(const QString& testo) { m_impaginatore->AggiungiRiga(testo); }
void TGenTabStForm::AggiungiPagina() { m_impaginatore->AggiungiPagina(); }
void TGenTabStForm::TerminaUltimaPagina() { m_impaginatore->TerminaUltimaPagina(); }

void TGenTabStForm::nuovaPagina(int numeroPagina)
{
    try {
        m_testatT.append({numeroPagina});
    } catch (const LocalTableError& e) {
        ErroreTabella(m_testatT, e.message());
    }
}

void TGenTabStForm::nuovaRiga(int numeroPagina, int numeroRiga, const QString& testo)
{
    try {
        // The values follow the field order of CreaRigheT: NumeroRiga is a Float field, hence the
        // double, TipoRiga stays null, and the text is cut to the size of Descrizione.
        m_righeT.append({numeroPagina, double(numeroRiga), QVariant(), testo.left(LunghezzaDescrizione)});
    } catch (const LocalTableError& e) {
        ErroreTabella(m_righeT, e.message());
    }
}

void TGenTabStForm::FormDestroy() noexcept
{
    for (auto [tabella, nome] : {std::pair{&m_testatT, &NomeTestatT}, std::pair{&m_righeT, &NomeRigheT}}) {
        // Each table has its own try, so a failure on the first still lets the second be deleted;
        // nothing may escape a noexcept function.
        try {
            EliminaTabellaSostitutiva(*tabella, *nome);
        } catch (...) {
            // A substitute that cannot be deleted now is claimed again, emptied, by a later listing.
        }
    }
}

std::unique_ptr<TGenTabStForm> CreaListinoTesto(const std::vector<ColonnaStampa>& colonne,
                                                const OpzioniListino& opzioni, const SorgenteRighe& sorgente,
                                                const ParametriListino& parametri)
{
    // The production comes first because the builder's constructor already writes its header
    // lines. If the source or a write throws later, the unique_ptr destroys the builder and with
    // it the substitute tables.
    ProduzioneListino produzione(colonne, opzioni);
    auto builder = std::make_unique<TGenTabStForm>(parametri.directoryLavoro, parametri.ditta, parametri.numeraPagine,
                                                   produzione.testata(), parametri.fileImpostazioni);
    ProduciListino(produzione, sorgente, [&](const QString& linea) { builder->AggiungiRiga(linea); });
    builder->TerminaUltimaPagina();
    return builder;
}

} // namespace lp
