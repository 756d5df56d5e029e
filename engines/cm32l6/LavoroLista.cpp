/*
 * Drives one print job from start to end, with m_stato deciding which calls are accepted. avvia
 * reads the definition and proposes settings; dialogoOpzioni, or the first stampa or campi without
 * it, creates the destination and the layout object, to which the printing calls are then passed.
 * A refusal, a cancel or an output error leaves the state Rifiutato, and fine brings it back to
 * Inattivo. A preview is written to a file, which anteprima shows and cancellaAnteprima deletes
 * separately.
 */
#include "engines/cm32l6/LavoroLista.h"

#include "engines/cm32l6/cm32l6.h"
#include "engines/pages/FinestraAnteprima.h"
#include "engines/pages/FileAnteprima.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QVBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>

namespace cm32l6 {

LavoroLista::LavoroLista() = default;

LavoroLista::~LavoroLista()
{
    interrompi();
}

// Takes the top-level window of the handle given; a handle that is not one of this process's Qt
// widgets falls back to the active modal window, then the active one. The result may be null.
QWidget* LavoroLista::genitore(WId finestra)
{
    QWidget* w = finestra ? QWidget::find(finestra) : nullptr;
    if (w)
        return w->window();
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

// The value is handed over when the layout object is created, so a change after that does not
// reach the running job.
bool LavoroLista::impostaOpzione(int opzione, qintptr valore)
{
    if (opzione != LL_OPTION_MULTIPLE_TABLELINES)
        return false;
    m_righeMultiple = valore != 0;
    return true;
}

// A name defined in both sets is taken from the fields for list cells and from the variables
// elsewhere.
std::optional<Valore> LavoroLista::valore(const QString& nome, bool tabella) const
{
    const ValoriDefiniti& primi = tabella ? m_campi : m_variabili;
    const ValoriDefiniti& secondi = tabella ? m_variabili : m_campi;
    if (const Valore* v = primi.trova(nome))
        return *v;
    if (const Valore* v = secondi.trova(nome))
        return *v;
    return std::nullopt;
}

// Replaces the last extension and keeps earlier dots: "ordini.2.lst" gives "ordini.2.ll". Writing,
// showing and deleting the preview all get its name here.
QString LavoroLista::fileAnteprima(const QString& definizione, const QString& cartella)
{
    const QFileInfo info(definizione);
    const QString dove = cartella.trimmed().isEmpty() ? info.absolutePath() : cartella;
    return QDir(dove).filePath(info.completeBaseName() + QStringLiteral(".ll"));
}

// The order matters: the layout object refers to the destination and the definition, and the
// destination to the printer, so each goes before what it uses. Defined variables, fields and the
// multiple lines option are kept for the next job.
void LavoroLista::interrompi()
{
    m_impaginatore.reset();
    m_destinazione.reset();   // a file not closed is not left behind
    m_stampante.reset();
    if (m_box)
        delete m_box.data();
    m_definizione.reset();
    m_stato = Stato::Inattivo;
}

int LavoroLista::avvia(int tipoProgetto, const QString& file, int opzioni, int tipoBox, WId finestra,
                       const QString& titolo)
{
    if (m_stato != Stato::Inattivo)
        interrompi();
    m_file = file;
    m_opzioni = opzioni;
    m_conBox = tipoBox != LL_BOXTYPE_NONE;
    m_titoloBox = titolo;
    m_finestra = finestra;
    m_copie = 1;
    // A start that fails stays Rifiutato, so later printing calls return LL_ERR_USER_ABORTED until
    // fine, instead of reporting that there is no job.
    m_stato = Stato::Rifiutato;   // until the definition is read
    if (tipoProgetto != LL_PROJECT_LIST)
        return LL_ERR_BAD_OBJECT;
    QFile f(file);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return LL_ERR_FILE_NOT_FOUND;
    if (!f.open(QIODevice::ReadOnly))
        return LL_ERR_BAD_DEFINITION;
    QString errore;
    auto d = leggiDefinizione(f.readAll(), &errore);
    // Names are tested against the variables and fields defined at this moment, so the program has
    // to define them before starting.
    if (!d || !analizzaEspressioni(*d, [this](const QString& nome) { return valore(nome, true).has_value(); }, &errore)) {
        qWarning("CM32L6: %s: %s", qPrintable(file), qPrintable(errore));
        return LL_ERR_BAD_DEFINITION;
    }
    m_definizione = std::make_unique<DefinizioneLista>(std::move(*d));
    // The settings start afresh, so copies set before this call are lost. Orientation follows the
    // definition, and the PDF is proposed beside it under the same base name.
    m_scelta = SceltaStampa{};
    m_scelta.destinazione = opzioni == LL_PRINT_PREVIEW ? SceltaStampa::Destinazione::Anteprima
                                                        : SceltaStampa::Destinazione::Stampante;
    m_scelta.orizzontale = m_definizione->larghezza > m_definizione->altezza;
    m_scelta.paginaReport = QSize(m_definizione->larghezza, m_definizione->altezza);
    m_scelta.filePdf = QFileInfo(file).absoluteDir().filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
    m_stato = Stato::Avviato;
    return LL_OK;
}

// Copies are kept between 1 and 999, the default counting as 1; other options are accepted without
// effect. The printer gets the number in preparaDestinazione, so it has to be set before that.
int LavoroLista::impostaOpzioneStampa(int opzione, qintptr valore)
{
    if (opzione == LL_PRNOPT_COPIES) {
        m_copie = valore == LL_COPIES_DEFAULT || valore < 1 ? 1 : int(std::min<qintptr>(valore, 999));
        m_scelta.copie = m_copie;
    }
    return LL_OK;
}

// Works once per job, between avvia and the first page; once the job is confirmed another call
// returns LL_ERR_USER_ABORTED.
int LavoroLista::dialogoOpzioni(WId finestra, const QString& testo)
{
    if (m_stato != Stato::Avviato)
        return m_stato == Stato::Inattivo ? LL_ERR_PRINTING_JOB : LL_ERR_USER_ABORTED;
    DialogoOpzioni dialogo(testo, m_scelta, genitore(finestra ? finestra : m_finestra));
    if (lp::execModalInProcess(dialogo) != QDialog::Accepted) {
        m_stato = Stato::Rifiutato;
        return LL_ERR_USER_ABORTED;
    }
    m_scelta = dialogo.scelta();
    if (!preparaDestinazione()) {
        m_stato = Stato::Rifiutato;
        return LL_ERR_OUTPUT;
    }
    m_stato = Stato::Confermato;
    return LL_OK;
}

// Fails when there is no printer to use, and has then already told the user.
bool LavoroLista::preparaDestinazione()
{
    const QString titolo = QFileInfo(m_file).completeBaseName();
    switch (m_scelta.destinazione) {
    case SceltaStampa::Destinazione::Anteprima:
        m_destinazione = std::make_unique<pagine::FileAnteprima>(fileAnteprima(m_file, QString()), titolo);
        break;
    case SceltaStampa::Destinazione::Pdf:
        m_destinazione = std::make_unique<pagine::DestinazionePdf>(m_scelta.filePdf, titolo);
        break;
    case SceltaStampa::Destinazione::Stampante: {
        // An empty name means the system's default printer.
        const QPrinterInfo info = m_scelta.stampante.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                               : QPrinterInfo::printerInfo(m_scelta.stampante);
        if (info.isNull()) {
            lp::messageBoxInProcess(lp::MessageKind::Warning, QStringLiteral("Nessuna stampante disponibile"),
                                    lp::Buttons::Ok, genitore(m_finestra));
            return false;
        }
        // Created before its destination, which is given a reference to it.
        m_stampante = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        if (m_scelta.formato.isValid())
            m_stampante->setPageSize(m_scelta.formato);
        m_stampante->setCopyCount(m_scelta.copie);
        m_stampante->setDocName(titolo);
        m_destinazione = std::make_unique<pagine::DestinazioneStampante>(*m_stampante);
        break;
    }
    }
    // The lambda looks values up at each evaluation, so what the program sets between two rows
    // shows in the next. An invalid size passes an empty one, which stands for the definition's
    // page.
    m_impaginatore = std::make_unique<ImpaginatoreLista>(
        *m_definizione, m_righeMultiple, m_scelta.orizzontale,
        [this](const QString& nome, bool tabella) { return valore(nome, tabella); }, *m_destinazione,
        m_scelta.daPagina, m_scelta.aPagina,
        m_scelta.formato.isValid() ? m_scelta.formato.size(QPageSize::Point) : QSizeF());
    return true;
}

void LavoroLista::mostraBox()
{
    if (!m_conBox || m_box)
        return;
    m_box = new BoxAvanzamento(m_titoloBox, genitore(m_finestra));
    // The box has to survive being closed, as stampa and campi go on asking it whether the user
    // cancelled.
    m_box->setAttribute(Qt::WA_DeleteOnClose, false);
    // testoBox may have been called before the box existed; its last text and percentage are used
    // here.
    m_box->imposta(m_testoBox.isEmpty() ? m_titoloBox : m_testoBox, m_percento);
    m_box->show();
}

int LavoroLista::esito(ImpaginatoreLista::Esito e)
{
    switch (e) {
    case ImpaginatoreLista::Esito::Fatto: return LL_OK;
    case ImpaginatoreLista::Esito::NonCiSta: return LL_WRN_REPEAT_DATA;
    case ImpaginatoreLista::Esito::Errore: break;
    }
    // The message is shown first because its text belongs to the layout object, released just
    // after.
    lp::messageBoxInProcess(lp::MessageKind::Error, m_impaginatore->errore(), lp::Buttons::Ok, genitore(m_finestra));
    m_impaginatore.reset();
    m_destinazione.reset();
    m_stato = Stato::Rifiutato;
    return LL_ERR_OUTPUT;
}

int LavoroLista::stampa()
{
    if (m_stato == Stato::Avviato) {
        // No options dialog: the destination proposed.
        if (!preparaDestinazione()) {
            m_stato = Stato::Rifiutato;
            return LL_ERR_OUTPUT;
        }
        m_stato = Stato::Confermato;
    }
    if (m_stato != Stato::Confermato)
        return m_stato == Stato::Inattivo ? LL_ERR_PRINTING_JOB : LL_ERR_USER_ABORTED;
    mostraBox();
    // Checked before the page is started; the destination is dropped without being closed, and
    // later printing calls are refused.
    if (m_box && m_box->annullato()) {
        m_impaginatore.reset();
        m_destinazione.reset();
        m_stato = Stato::Rifiutato;
        return LL_ERR_USER_ABORTED;
    }
    return esito(m_impaginatore->stampa());
}

int LavoroLista::campi()
{
    // A row sent before a first stampa starts the page itself; a result other than LL_OK goes
    // straight back and the row is not printed.
    if (m_stato == Stato::Avviato)
        if (const int r = stampa(); r != LL_OK)
            return r;
    if (m_stato != Stato::Confermato)
        return m_stato == Stato::Inattivo ? LL_ERR_PRINTING_JOB : LL_ERR_USER_ABORTED;
    if (m_box && m_box->annullato()) {
        m_impaginatore.reset();
        m_destinazione.reset();
        m_stato = Stato::Rifiutato;
        return LL_ERR_USER_ABORTED;
    }
    return esito(m_impaginatore->campi());
}

int LavoroLista::fineCampi()
{
    if (m_stato != Stato::Confermato)
        return m_stato == Stato::Inattivo ? LL_ERR_PRINTING_JOB : LL_ERR_USER_ABORTED;
    return esito(m_impaginatore->fineCampi());
}

int LavoroLista::testoBox(const QString& testo, int percento)
{
    m_testoBox = testo;
    m_percento = percento;
    if (m_box)
        m_box->imposta(testo, percento);
    return LL_OK;
}

// The result is taken before interrompi destroys the layout object. The job ends in Inattivo
// whatever happens; after a cancel, or with no page started, this returns LL_OK.
int LavoroLista::fine()
{
    int r = LL_OK;
    if (m_stato == Stato::Confermato && m_impaginatore)
        r = esito(m_impaginatore->fine());
    else if (m_stato == Stato::Inattivo)
        r = LL_ERR_PRINTING_JOB;
    interrompi();
    return r;
}

int LavoroLista::anteprima(const QString& file, const QString& cartella, WId finestra)
{
    auto documento = pagine::FileAnteprima::leggi(fileAnteprima(file, cartella));
    if (!documento)
        return LL_ERR_FILE_NOT_FOUND;
    documento->titolo = QStringLiteral("Anteprima di stampa - ") + QFileInfo(file).fileName();
    // Modal, as the program expects: it deletes the preview files once the call returns.
    QDialog dialogo(genitore(finestra));
    dialogo.setObjectName(QStringLiteral("DialogoAnteprima"));
    // The title is read here, before the document is moved into the view below.
    dialogo.setWindowTitle(documento->titolo);
    auto* colonna = new QVBoxLayout(&dialogo);
    colonna->setContentsMargins(0, 0, 0, 0);
    auto* vista = new pagine::FinestraAnteprima(std::make_shared<const pagine::Documento>(std::move(*documento)), false,
                                              &dialogo);
    // Makes the view a plain child inside the dialog instead of a window of its own.
    vista->setWindowFlags(Qt::Widget);
    vista->setObjectName(QStringLiteral("AnteprimaLista"));
    colonna->addWidget(vista);
    // "Chiudi" (or Esc) closes the pages' view, which ends the dialog.
    const QMetaObject::Connection chiusura = QObject::connect(vista, &QObject::destroyed, &dialogo, &QDialog::accept);
    dialogo.resize(980, 720);
    lp::execModalInProcess(dialogo);
    // Leaving this function destroys the dialog and with it a view still open; without
    // disconnecting, that would call accept on a dialog being destroyed.
    QObject::disconnect(chiusura);
    return LL_OK;
}

// Returns LL_OK even when there was no file to delete.
int LavoroLista::cancellaAnteprima(const QString& file, const QString& cartella)
{
    QFile::remove(fileAnteprima(file, cartella));
    return LL_OK;
}

} // namespace cm32l6
