/*
 * Holds the boxes in which a lot is typed and writes them to the database. The constructor makes
 * one box per entry of campiLotto() and keeps it in m_caselle by column name, which the fill,
 * clear and read methods all use. SettaPerInserimento or SettaPerEditazione must run first for
 * each lot, since they empty the boxes and reset m_nuovoRimosso. Memorizza then takes one snapshot
 * of the boxes, checks it, and writes it through esegui in the shared transaction of m_servizi.
 * m_nuovoRimosso carries over from one save to the next the fact that the new lot's row is gone.
 */
#include "lots/LottiPelEdit2.h"

#include "lots/model/CampiLotto.h"
#include "lots/CaselleDecimali.h"
#include "lots/DMQuorventa.h"
#include "lots/DescrizioneCodice.h"
#include "lots/RicercaCodice.h"
#include "lots/TelaioLotto.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/DataSource.h"
#include "platform/db/DataSet.h"
#include "platform/db/SqlStatement.h"
#include "services/TabX.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTimer>

namespace lp {

namespace {
// Makes a box that offers presets but also accepts free text. It must be editable before
// lineEdit() is used, which is null otherwise, and NoInsert keeps Enter from adding typed text to
// the presets.
QComboBox* creaScelta(QWidget* area, const QStringList& preset, int lunghezza)
{
    auto* combo = new QComboBox(area);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(preset);
    // Adding items to an empty combo selects the first one; -1 undoes that, so the box starts
    // blank instead of proposing a value.
    combo->setCurrentIndex(-1);
    combo->lineEdit()->setMaxLength(lunghezza);
    return combo;
}

// The focus goes into the box with its text selected, so that typing replaces it.
void selezionaCasella(QWidget* casella)
{
    casella->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(casella))
        e->selectAll();
    else if (auto* k = qobject_cast<QComboBox*>(casella); k && k->lineEdit())
        k->lineEdit()->selectAll();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(casella))
        m->selectAll();
}

// Columns are matched by name and the last return serves STATUS. A new choice column without a
// test of its own would also get the status presets.
QStringList presetDi(const QString& colonna)
{
    if (colonna == QLatin1String("SCACCOPESO"))
        return presetScaccoPeso();
    if (colonna == QLatin1String("CARICATORE"))
        return presetCaricatore();
    if (colonna == QLatin1String("TIPOLOGIA"))
        return presetTipologia();
    if (colonna == QLatin1String("SELEZIONE"))
        return presetSelezione();
    return presetStatus();
}
} // namespace

TLottiPelEdit2Frame::TLottiPelEdit2Frame(QWidget* parent) : TelaioLotto(parent)
{
    QWidget* area = m_area;
    const QHash<QString, QPushButton*> titoli = creaTitoli(area, true);

    // "In uso" is set by the program only: its box sits on a disabled panel.
    auto* pannelloInUso = new QWidget(area);
    pannelloInUso->setObjectName(QStringLiteral("PanelInUso"));
    pannelloInUso->setEnabled(false);

    for (const CampoLotto& campo : campiLotto()) {
        const QString colonna = QString::fromLatin1(campo.colonna);
        QWidget* casella = nullptr;
        switch (campo.tipo) {
        case TipoCampoLotto::Id: {
            auto* id = new QLineEdit(area);
            id->setReadOnly(true);
            id->setFocusPolicy(Qt::NoFocus);
            coloraSolaLettura(id);
            casella = id;
            break;
        }
        case TipoCampoLotto::Testo: case TipoCampoLotto::Codice: {
            auto* edit = new QLineEdit(area);
            edit->setMaxLength(campo.lunghezzaMassima);
            casella = edit;
            break;
        }
        case TipoCampoLotto::Intero: casella = new QLineEdit(area); break;
        case TipoCampoLotto::Decimale: casella = new EditDecimale(area); break;
        case TipoCampoLotto::Data:
            casella = colonna == QLatin1String("DATARINVERDIMENTO") ? new EditDataDecimale(area) : new TEditData(area);
            break;
        case TipoCampoLotto::Scelta: casella = creaScelta(area, presetDi(colonna), campo.lunghezzaMassima); break;
        case TipoCampoLotto::Spunta: {
            // The panel takes the place of the box on the page, and the check box sits at 0, 0
            // because its coordinates are relative to the panel.
            pannelloInUso->setGeometry(campo.x, 154, campo.larghezza, kAltezzaCasella);
            auto* spunta = new QCheckBox(QString::fromUtf8(campo.titoloInserimento), pannelloInUso);
            spunta->setGeometry(0, 0, campo.larghezza, kAltezzaCasella);
            spunta->setObjectName(QString::fromLatin1(campo.nomeControllo));
            m_caselle.insert(colonna, spunta);
            // Goes straight to the next field: the box is already named, placed and filed, and
            // posizionaCasella below would move it within its panel.
            continue;
        }
        case TipoCampoLotto::Memo: {
            auto* memo = new QPlainTextEdit(area);
            // Tab leaves the memo for the next box instead of putting a tab character into the
            // note.
            memo->setTabChangesFocus(true);
            casella = memo;
            break;
        }
        }
        casella->setObjectName(QString::fromLatin1(campo.nomeControllo));
        posizionaCasella(casella, campo);
        m_caselle.insert(colonna, casella);
        // A caption puts the focus in its box; "ID" has none to take it, the codes open the search.
        if (QPushButton* titolo = titoli.value(colonna); titolo && campo.tipo != TipoCampoLotto::Id &&
                                                          campo.tipo != TipoCampoLotto::Codice)
            connect(titolo, &QPushButton::clicked, casella, [casella] { selezionaCasella(casella); });
    }

    // Both casts are unchecked, so each column named below must keep a field type that the switch
    // turns into that kind of box. Changing a type in the table, say from a choice to a text,
    // means changing the matching member too.
    auto edit = [this](const char* colonna) { return static_cast<QLineEdit*>(m_caselle.value(QLatin1String(colonna))); };
    auto combo = [this](const char* colonna) { return static_cast<QComboBox*>(m_caselle.value(QLatin1String(colonna))); };
    EditID = edit("ID");
    EditNumeroContratto = edit("NUMEROCONTRATTO");
    EditSiglaContainer = edit("SIGLACONTAINER");
    EditNumeroLotto = edit("NUMEROLOTTO");
    EditCamion = edit("CAMION");
    EditDataArrivo = edit("DATAARRIVO");
    EditNPelli = edit("NUMEROPELLI");
    ComboScaccoPeso = combo("SCACCOPESO");
    ComboCaricatore = combo("CARICATORE");
    ComboTipologia = combo("TIPOLOGIA");
    ComboSelezione = combo("SELEZIONE");
    EditPrezzoAcquisto = edit("PREZZOACQUISTO");
    EditTassoDiCambio = edit("TASSODICAMBIO");
    EditDataRinverd = edit("DATARINVERDIMENTO");
    EditNPelliPressa = edit("NUMEROPELLIPRESSA");
    EditSuperficieMedia = edit("SUPERFICIEMEDIA");
    EditNCroste = edit("NUMEROCROSTE");
    EditPesoMedCroste = edit("PESOMEDIOCROSTE");
    EditPrVenCroste = edit("PREZZOVENDITACROSTE");
    ComboStatus = combo("STATUS");
    CheckInUso = static_cast<QCheckBox*>(m_caselle.value(QStringLiteral("INUSO")));
    EditArticolo = edit("CODICEARTICOLO");
    EditFornitore = edit("CODICEFORNITORE");
    MemoNote = static_cast<QPlainTextEdit*>(m_caselle.value(QStringLiteral("NOTE")));
    ButtonArticolo = titoli.value(QStringLiteral("CODICEARTICOLO"));
    ButtonFornitore = titoli.value(QStringLiteral("CODICEFORNITORE"));
    connect(ButtonArticolo, &QPushButton::clicked, this, &TLottiPelEdit2Frame::ButtonArticoloClick);
    connect(ButtonFornitore, &QPushButton::clicked, this, &TLottiPelEdit2Frame::ButtonFornitoreClick);

    creaDescrizioni(EditArticolo, EditFornitore);

    ButtonMemorizza = creaComando(m_comandi, "ButtonMemorizza", QStringLiteral("&Memorizza"), 0);
    ButtonAnnulla = creaComando(m_comandi, "ButtonAnnulla", QStringLiteral("&Annulla"), 1);
}

void TLottiPelEdit2Frame::setLista(DataSet* lista)
{
    // The boxes are not bound to the list: SettaPerEditazione copies the row out of it, and typing
    // leaves the list untouched until the lot is saved and read again.
    m_lista = lista;
    SourceLottiPel->setDataSet(lista);
}

void TLottiPelEdit2Frame::AbilitaControlli(bool abilitati)
{
    ButtonMemorizza->setEnabled(abilitati);
    ButtonAnnulla->setEnabled(abilitati);
}

// The combo gives its edit text, so a typed value counts even when it is no preset. The memo gives
// its text as well, while the check box and an unknown column give an empty string.
QString TLottiPelEdit2Frame::testoDi(const QString& colonna) const
{
    QWidget* c = m_caselle.value(colonna);
    if (auto* e = qobject_cast<QLineEdit*>(c))
        return e->text();
    if (auto* k = qobject_cast<QComboBox*>(c))
        return k->currentText();
    if (auto* m = qobject_cast<QPlainTextEdit*>(c))
        return m->toPlainText();
    return QString();
}

void TLottiPelEdit2Frame::impostaTesto(const QString& colonna, const QString& testo)
{
    QWidget* c = m_caselle.value(colonna);
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
        e->setText(testo);
        // Setting the text leaves the cursor at its end; moving it back shows a long value from
        // its beginning.
        e->setCursorPosition(0);
    } else if (auto* k = qobject_cast<QComboBox*>(c)) {
        // The order matters, as choosing an index rewrites the edit text. For a stored value that
        // is no preset, findText gives -1, which blanks the box, and setEditText then puts the
        // value back.
        k->setCurrentIndex(k->findText(testo));
        k->setEditText(testo);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(c)) {
        QString righe = testo;
        righe.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        m->setPlainText(righe);
    }
}

void TLottiPelEdit2Frame::svuota()
{
    for (auto it = m_caselle.constBegin(); it != m_caselle.constEnd(); ++it) {
        // The check box is handled apart because impostaTesto has no branch for it and would leave
        // its tick from the previous lot.
        if (auto* k = qobject_cast<QCheckBox*>(it.value()))
            k->setChecked(false);
        else
            impostaTesto(it.key(), QString());
    }
}

// Expects the new lot's row to be in the database already and shows its in-use flag, article and
// supplier. Without services or without a row, only the ID is filled and the other boxes stay
// blank.
void TLottiPelEdit2Frame::SettaPerInserimento(const QString& id)
{
    svuota();
    // Cleared before the early returns, so that a removal noted for an earlier lot cannot make the
    // next save insert this one.
    m_nuovoRimosso = false;
    EditID->setText(id);
    if (!m_servizi)
        return;
    SqlStatement query(&m_servizi->IBDatabase1, &m_servizi->IBTransaction1);
    query.sql = IstruzioneLeggiNuovoLotto(id);
    query.execQuery();
    if (query.eof())
        return;
    // The positions 0, 1 and 2 follow the column order of IstruzioneLeggiNuovoLotto and must
    // change together with it. A null flag reads as 0 and leaves the box unticked.
    CheckInUso->setChecked(query.value(0).toInt() == 1);
    EditArticolo->setText(query.value(1).toString());
    EditFornitore->setText(query.value(2).toString());
}

// Copies the current row of the list, so the list must be open and already on the lot to edit.
// Otherwise the page stays blank.
void TLottiPelEdit2Frame::SettaPerEditazione()
{
    svuota();
    m_nuovoRimosso = false;
    if (!m_lista || !m_lista->active())
        return;
    for (const CampoLotto& campo : campiLotto()) {
        // A column the list does not carry is skipped, and its box keeps the empty value svuota
        // gave it.
        const Field* f = m_lista->findField(QLatin1String(campo.colonna));
        if (!f)
            continue;
        if (campo.tipo == TipoCampoLotto::Spunta)
            CheckInUso->setChecked(f->asString() == QLatin1String("1"));
        else
            impostaTesto(QString::fromLatin1(campo.colonna), f->asString());
    }
}

// Leaves out the ID, which callers pass separately, and hands the in-use flag over as a boolean
// instead of a text.
ValoriLotto TLottiPelEdit2Frame::valoriCaselle() const
{
    ValoriLotto valori;
    for (const CampoLotto& campo : campiLotto())
        if (campo.tipo != TipoCampoLotto::Id && campo.tipo != TipoCampoLotto::Spunta)
            valori.testi.insert(QString::fromLatin1(campo.colonna), testoDi(QString::fromLatin1(campo.colonna)));
    valori.inUso = CheckInUso->isChecked();
    return valori;
}

QString TLottiPelEdit2Frame::primoErrore() const { return PrimoErroreLotto(valoriCaselle()); }

QStringList TLottiPelEdit2Frame::istruzioneAggiornamento(const QString& id) const
{
    // Only the lines are returned; the parameter values that esegui binds by name are not part of
    // them.
    return IstruzioneMemorizzaLotto(valoriCaselle(), id).righe;
}

// Runs one statement without committing, which is left to Memorizza, and needs m_servizi to be
// set. With righeAttese at 0 the row count is not checked; with 1, a statement that touches no row
// raises an error.
void TLottiPelEdit2Frame::esegui(const IstruzioneSql& istruzione, int righeAttese)
{
    SqlStatement statement(&m_servizi->IBDatabase1, &m_servizi->IBTransaction1);
    statement.sql = istruzione.righe;
    for (const auto& [nome, valore] : istruzione.parametri)
        statement.setParam(nome, valore);
    statement.execQuery();
    // A save that changes no row saved nothing: the lot is no longer there.
    if (righeAttese > 0 && statement.rowsAffected() != righeAttese)
        throw Error(QStringLiteral("Il lotto con ID ") + EditID->text() +
                    QStringLiteral(" non \u00E8 pi\u00F9 presente in archivio"));
}

bool TLottiPelEdit2Frame::Memorizza(const QString& id, int modalita)
{
    // Moves the focus off the box being typed in, so that whatever the box does on losing it
    // happens before the values are read.
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f))
        focusNextChild();
    const ValoriLotto valori = valoriCaselle();
    // The checks come before any statement, so a refused field leaves the database and
    // m_nuovoRimosso as they were and the user can correct it and save again.
    if (const QString errore = PrimoErroreLotto(valori); !errore.isEmpty()) {
        messageBox(MessageKind::Warning, errore, Buttons::Ok, this);
        return false;
    }
    Transaction& transazione = m_servizi->IBTransaction1;
    bool risultato = false;
    QString errore;
    try {
        // A new lot removed after a failed save is inserted again, in the transaction of its
        // values: both are written or neither.
        if (modalita == 1 && m_nuovoRimosso)
            esegui({IstruzioneNuovoLotto(id, valori.testo(QStringLiteral("CODICEARTICOLO")),
                                         valori.testo(QStringLiteral("CODICEFORNITORE"))),
                    {}},
                   1);
        // Must follow the insert, because it expects to change exactly one row. If it fails, the
        // rollback takes back the insert too.
        esegui(IstruzioneMemorizzaLotto(valori, id), 1);
        transazione.commitRetaining();
        risultato = true;
        // Reset only after the commit has succeeded; after a failed one the flag still tells the
        // next save to insert the row.
        m_nuovoRimosso = false;
    } catch (const Error& e) {
        // An error of the rollback itself is swallowed, so that the message below reports the
        // failure that caused it.
        try {
            if (transazione.inTransaction())
                transazione.rollbackRetaining();
        } catch (const Error&) {
        }
        errore = QStringLiteral("Errore interno durante il salvataggio dei dati:\r") + e.message();
    }
    // Only a new lot is removed. In mode 2 the row existed before the edit and keeps its last
    // committed values.
    if (!risultato && modalita == 1) {
        try {
            // Expects 0 rows, meaning no check, since the row may already be missing: after a
            // second failed save the rollback has undone its insert and there is nothing to
            // delete.
            esegui({IstruzioneEliminaLotto(id), {}}, 0);
            transazione.commitRetaining();
            m_nuovoRimosso = true;
        } catch (const Error& e) {
            // Replaces the message of the failed save, because the row may still be in the archive
            // and the user needs its ID to delete it by hand.
            errore = QStringLiteral("Errore interno durante l'annullamento:\r") + e.message() + QStringLiteral("\r\r") +
                     QStringLiteral("Cancellare manualmente il record con ID ") + id;
        }
    }
    if (!errore.isEmpty())
        throw ErroreMemorizza(errore);
    // Reached only after a successful commit, so the result here is true; false comes from the
    // failed check above, and a refused save leaves through the exception.
    return risultato;
}

void TLottiPelEdit2Frame::ButtonArticoloClick()
{
    // The search needs both the services and the data module; until both are set, a click does
    // nothing.
    if (m_servizi && m_modulo)
        CercaCodice(TipoCodice::Articolo, EditArticolo, *m_servizi, *m_modulo);
}

void TLottiPelEdit2Frame::ButtonFornitoreClick()
{
    if (m_servizi && m_modulo)
        CercaCodice(TipoCodice::Fornitore, EditFornitore, *m_servizi, *m_modulo);
}

} // namespace lp
