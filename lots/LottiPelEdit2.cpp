#include "lots/LottiPelEdit2.h"

#include "lots/CampiLotto.h"
#include "lots/CaselleDecimali.h"
#include "lots/DMQuorventa.h"
#include "lots/DescrizioneCodice.h"
#include "lots/RicercaCodice.h"
#include "lots/TelaioLotto.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/DataSource.h"
#include "platform/db/DataSet.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlStatement.h"
#include "services/TabX.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTimer>

namespace lp {

namespace {
QString accentoAlPostoDellApostrofo(QString testo)
{
    testo.replace(QLatin1Char('\''), QChar(0x00B4));
    return testo;
}

QComboBox* creaScelta(QWidget* area, const QStringList& preset, int lunghezza)
{
    auto* combo = new QComboBox(area);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(preset);
    combo->setCurrentIndex(-1);
    combo->lineEdit()->setMaxLength(lunghezza);
    return combo;
}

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
            pannelloInUso->setGeometry(campo.x, 154, campo.larghezza, kAltezzaCasella);
            auto* spunta = new QCheckBox(QString::fromUtf8(campo.titoloInserimento), pannelloInUso);
            spunta->setGeometry(0, 0, campo.larghezza, kAltezzaCasella);
            spunta->setObjectName(QString::fromLatin1(campo.nomeControllo));
            m_caselle.insert(colonna, spunta);
            continue;
        }
        case TipoCampoLotto::Memo: {
            auto* memo = new QPlainTextEdit(area);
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
            connect(titolo, &QPushButton::clicked, casella, [casella] { casella->setFocus(Qt::OtherFocusReason); });
    }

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
    m_lista = lista;
    SourceLottiPel->setDataSet(lista);
}

void TLottiPelEdit2Frame::AbilitaControlli(bool abilitati)
{
    ButtonMemorizza->setEnabled(abilitati);
    ButtonAnnulla->setEnabled(abilitati);
}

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
        e->setCursorPosition(0);
    } else if (auto* k = qobject_cast<QComboBox*>(c)) {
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
        if (auto* k = qobject_cast<QCheckBox*>(it.value()))
            k->setChecked(false);
        else
            impostaTesto(it.key(), QString());
    }
}

void TLottiPelEdit2Frame::SettaPerInserimento(const QString& id)
{
    svuota();
    EditID->setText(id);
    if (!m_servizi)
        return;
    SqlStatement query(&m_servizi->IBDatabase1, &m_servizi->IBTransaction1);
    query.sql << QStringLiteral("SELECT") << QStringLiteral("  INUSO,") << QStringLiteral("  CODICEARTICOLO,")
              << QStringLiteral("  CODICEFORNITORE") << QStringLiteral("FROM") << QStringLiteral("  LOTTIPEL")
              << QStringLiteral("WHERE") << QStringLiteral("  ID=") + id;
    query.execQuery();
    if (query.eof())
        return;
    CheckInUso->setChecked(query.value(0).toInt() == 1);
    EditArticolo->setText(query.value(1).toString());
    EditFornitore->setText(query.value(2).toString());
}

void TLottiPelEdit2Frame::SettaPerEditazione()
{
    svuota();
    if (!m_lista || !m_lista->active())
        return;
    for (const CampoLotto& campo : campiLotto()) {
        const Field* f = m_lista->findField(QLatin1String(campo.colonna));
        if (!f)
            continue;
        if (campo.tipo == TipoCampoLotto::Spunta)
            CheckInUso->setChecked(f->asString() == QLatin1String("1"));
        else
            impostaTesto(QString::fromLatin1(campo.colonna), f->asString());
    }
}

QString TLottiPelEdit2Frame::primoErrore() const
{
    struct Controllo {
        const QLineEdit* casella;
        enum { Intero, Data, Decimale } tipo;
        const char* messaggio;
    };
    const Controllo controlli[] = {
        {EditCamion, Controllo::Intero, "Specificare un camion valido"},
        {EditDataArrivo, Controllo::Data, "Specificare una data valida"},
        {EditNPelli, Controllo::Intero, "Specificare un n\u00B0 pelli valido"},
        {EditPrezzoAcquisto, Controllo::Decimale, "Specificare un prezzo acquisto valido"},
        {EditTassoDiCambio, Controllo::Decimale, "Specificare un tasso di cambio"},
        {EditDataRinverd, Controllo::Data, "Specificare una data rinverdimento valida"},
        {EditNPelliPressa, Controllo::Intero, "Specificare un n\u00B0 pelli pressa valido"},
        {EditSuperficieMedia, Controllo::Decimale, "Specificare una superficie media valida"},
        {EditNCroste, Controllo::Intero, "Specificare un n\u00B0 croste valido"},
        {EditPesoMedCroste, Controllo::Decimale, "Specificare un peso medio croste valido"},
        {EditPrVenCroste, Controllo::Decimale, "Specificare un perzzo vendita croste valido"},
    };
    for (const Controllo& c : controlli) {
        const QString testo = c.casella->text();
        if (testo.isEmpty())
            continue;
        const bool valido = c.tipo == Controllo::Intero ? strToInt(testo).has_value()
                            : c.tipo == Controllo::Data  ? strToDate(testo).has_value()
                                                         : strToFloat(testo).has_value();
        if (!valido)
            return QString::fromUtf8(c.messaggio);
    }
    return QString();
}

QStringList TLottiPelEdit2Frame::istruzioneAggiornamento(const QString& id) const
{
    QStringList righe{QStringLiteral("UPDATE LOTTIPEL SET")};
    for (const CampoLotto& campo : campiLotto()) {
        if (campo.tipo == TipoCampoLotto::Id)
            continue;
        const QString nome = QString::fromLatin1(campo.colonna);
        const QString testo = testoDi(nome);
        const bool ultima = campo.tipo == TipoCampoLotto::Memo;
        const QString fine = ultima ? QString() : QStringLiteral(",");
        if (campo.tipo == TipoCampoLotto::Spunta) {
            righe << (CheckInUso->isChecked() ? QStringLiteral("INUSO=1,") : QStringLiteral("INUSO=0,"));
            continue;
        }
        if (testo.isEmpty()) {
            righe << nome + QStringLiteral("=NULL") + fine;
            continue;
        }
        switch (campo.tipo) {
        case TipoCampoLotto::Intero:
            // The value read, not the text: the integer reading also takes forms ("$1F", "+5")
            // that are no integer literal of SQL.
            righe << nome + QLatin1Char('=') + QString::number(*strToInt(testo)) + fine;
            break;
        case TipoCampoLotto::Data:
            righe << nome + QLatin1Char('=') + dateSqlLiteral(*strToDate(testo)) + fine;
            break;
        case TipoCampoLotto::Decimale: {
            QString numero = testo;
            if (const int virgola = numero.indexOf(QLatin1Char(',')); virgola >= 0)
                numero[virgola] = QLatin1Char('.');
            righe << nome + QStringLiteral("='") + numero + QLatin1Char('\'') + fine;
            break;
        }
        case TipoCampoLotto::Memo: {
            QString note = testo;
            note.replace(QLatin1String("\n"), QLatin1String("\r\n"));
            righe << nome + QStringLiteral("='") + accentoAlPostoDellApostrofo(note) + QLatin1Char('\'');
            break;
        }
        default:
            righe << nome + QStringLiteral("='") + accentoAlPostoDellApostrofo(testo) + QLatin1Char('\'') + fine;
            break;
        }
    }
    righe << QStringLiteral("WHERE") << QStringLiteral("  ID=") + id;
    return righe;
}

bool TLottiPelEdit2Frame::Memorizza(const QString& id, int modalita)
{
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f))
        focusNextChild();
    if (const QString errore = primoErrore(); !errore.isEmpty()) {
        messageBox(MessageKind::Warning, errore, Buttons::Ok, this);
        return false;
    }
    Transaction& transazione = m_servizi->IBTransaction1;
    bool risultato = false;
    QString errore;
    try {
        SqlStatement istruzione(&m_servizi->IBDatabase1, &transazione);
        istruzione.sql = istruzioneAggiornamento(id);
        istruzione.execQuery();
        transazione.commitRetaining();
        risultato = true;
    } catch (const DatabaseError& e) {
        try {
            if (transazione.inTransaction())
                transazione.rollbackRetaining();
        } catch (const DatabaseError&) {
        }
        errore = QStringLiteral("Errore interno durante il salvataggio dei dati:\r") + e.message();
    }
    if (!risultato && modalita == 1) {
        try {
            SqlStatement elimina(&m_servizi->IBDatabase1, &transazione);
            elimina.sql << QStringLiteral("DELETE FROM LOTTIPEL") << QStringLiteral("WHERE") << QStringLiteral("  ID=") + id;
            elimina.execQuery();
            transazione.commitRetaining();
        } catch (const DatabaseError& e) {
            errore = QStringLiteral("Errore interno durante l'annullamento:\r") + e.message() + QStringLiteral("\r\r") +
                     QStringLiteral("Cancellare manualmente il record con ID ") + id;
        }
    }
    if (!errore.isEmpty())
        throw ErroreMemorizza(errore);
    return risultato;
}

void TLottiPelEdit2Frame::ButtonArticoloClick()
{
    if (m_servizi && m_modulo)
        CercaCodice(TipoCodice::Articolo, EditArticolo, *m_servizi, *m_modulo);
}

void TLottiPelEdit2Frame::ButtonFornitoreClick()
{
    if (m_servizi && m_modulo)
        CercaCodice(TipoCodice::Fornitore, EditFornitore, *m_servizi, *m_modulo);
}

} // namespace lp
