#include "query/ui/TastiDefinizione.h"

#include "platform/DBGrid.h"
#include "platform/DBGridModel.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "controls/IxoInputForm.h"
#include "platform/db/SuspendedViews.h"
#include "query/engine/MotoreQuery.h"
#include "query/model/CondizioniTasti.h"
#include "query/ui/TEditorCondizioneForm.h"
#include "query/ui/TEstrazioneForm.h"
#include "query/ui/TFormuleForm.h"
#include "query/ui/TRangeValoriForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace query {

namespace {
// Blue is in the high byte and red in the low one: 0x00FFFF00 is full blue and green, which is
// aqua, whereas read as RGB it would be yellow.
constexpr lp::ColorValue clAqua = 0x00FFFF00;
constexpr lp::ColorValue clFuchsia = 0x00FF00FF;

// The colour of a row kind's cells; none for kinds painted normally.
std::optional<lp::ColorValue> coloreDi(int mostra)
{
    switch (mostra) {
    case Mostrato: return lp::clBackground;
    case MostratoAffiancato: return clAqua;
    case LeftJoin:
    case RightJoin: return lp::clRed;
    case Collegamento: return lp::clYellow;
    case Blocco: return clFuchsia;
    // NonMostrato and unlisted values end here, and disegnaCella then leaves the cell to the grid.
    default: return std::nullopt;
    }
}
} // namespace

TastiDefinizione::TastiDefinizione(QWidget& finestra, TabellaInterrogazione& tabella, lp::DBGrid& griglia,
                                   MotoreQuery& motore, const bool& bloccata)
    : QObject(&finestra), m_finestra(finestra), m_tabella(tabella), m_griglia(griglia), m_motore(motore),
      m_bloccata(bloccata)
{
    m_griglia.onKeyUp = [this](lp::DBGrid&, QKeyEvent& e) { TastoRilasciato(e.key()); };
    m_griglia.onDblClick = [this](lp::DBGrid&) { DoppioClick(); };
    m_griglia.onDrawColumnCell = [this](QPainter& p, const QStyleOptionViewItem& o, lp::Field& f, int riga) {
        return disegnaCella(p, o, f, riga);
    };
    m_griglia.viewport()->installEventFilter(this);
}

bool TastiDefinizione::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_griglia.viewport()) {
        // At ChildAdded the child may still be under construction and not yet recognisable as a
        // QLineEdit. The filter is therefore installed on any child widget, and the exact type is
        // tested when a key is released.
        if (event->type() == QEvent::ChildAdded)
            if (auto* figlio = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                figlio->installEventFilter(this);
        return false;
    }
    if (event->type() != QEvent::KeyRelease)
        return false;
    auto* editor = qobject_cast<QLineEdit*>(watched);
    const int tasto = static_cast<QKeyEvent*>(event)->key();
    // The Qt codes of the function keys are consecutive, so a range test covers F3 to F10; other
    // keys go on to the editor.
    if (!editor || tasto < Qt::Key_F3 || tasto > Qt::Key_F10)
        return false;
    lp::guarded(&m_finestra, [&] {
        // The typed text is stored before the key acts, because operations such as Parentesi and
        // NomeCampo start from Condizione and would otherwise work on the old text. An unchanged
        // text does not put the row into edit state.
        if (m_tabella.active() && m_tabella.RigaModificabile() && editor->text() != m_tabella.Condizione()->asString())
            scriviCondizione(editor->text());
    });
    // Leaving the editor closes it with the text it holds.
    m_griglia.setFocus();
    TastoRilasciato(tasto);
    // Consuming the event keeps the same release from travelling further and being handled a
    // second time; a repeated F3 would undo its own change.
    return true;
}

bool TastiDefinizione::disegnaCella(QPainter& painter, const QStyleOptionViewItem& option, lp::Field& field, int riga)
{
    // The kind is read from the row being painted, not from the current row, as painting covers
    // all visible rows.
    const auto colore = coloreDi(m_tabella.ValoreA(riga, m_tabella.Mostra()).toInt());
    if (!colore)
        return false;
    painter.save();
    painter.fillRect(option.rect, lp::toQColor(*colore));
    painter.setPen(Qt::black);
    painter.setFont(option.font);
    const QRect testo = option.rect.adjusted(2, 2, -1, 0);
    painter.drawText(testo, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     field.displayTextOf(m_tabella.valueAt(riga, field.index())));
    // The current cell keeps a focus frame over the colour of its row.
    if (option.state & QStyle::State_Selected) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so a cell
        // 100 wide is framed with 99 to stay inside it.
        painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter.restore();
    return true;
}

void TastiDefinizione::TastoRilasciato(int tasto)
{
    if (!m_tabella.active() || m_tabella.isEmpty())
        return;
    const bool campo = rigaDiCampo(m_tabella.MostraCorrente());
    const bool bloccata = m_bloccata;
    lp::guarded(&m_finestra, [&] {
        switch (tasto) {
        case Qt::Key_F3: if (campo && !bloccata) SelezionaDeseleziona(); break;
        case Qt::Key_F4: if (campo) Parentesi(); break;
        case Qt::Key_F5: if (campo) NomeCampo(); break;
        case Qt::Key_F6: if (campo) Range(); break;
        case Qt::Key_F7: if (campo && !bloccata) Formule(); break;
        case Qt::Key_F8: if (campo && !bloccata) AnniMesi(); break;
        case Qt::Key_F9: if (!bloccata) Editor(); break;
        case Qt::Key_F10: if (campo) Valore(); break;
        default: break;
        }
    });
}

void TastiDefinizione::DoppioClick()
{
    if (m_bloccata || !m_tabella.active() || m_tabella.isEmpty())
        return;
    lp::guarded(&m_finestra, [this] {
        if (rigaDiCampo(m_tabella.MostraCorrente()))
            SelezionaDeseleziona();
    });
}

void TastiDefinizione::SelezionaDeseleziona()
{
    const int mostra = m_tabella.MostraCorrente();
    // Only these two kinds swap with each other; any other kind is left as it is.
    if (mostra != Mostrato && mostra != NonMostrato)
        return;
    // Has to live until after post, so that the whole change of Mostra happens within its scope.
    ScritturaCampiFissi scrittura(m_tabella);
    m_tabella.edit();
    m_tabella.Mostra()->setValue(mostra == Mostrato ? int(NonMostrato) : int(Mostrato));
    m_tabella.post();
}

void TastiDefinizione::CambiaTutti(int da, int a, bool primaRiga)
{
    m_tabella.checkBrowseMode();
    {
        ScritturaCampiFissi scrittura(m_tabella);
        lp::SuspendedViews viste(m_tabella, primaRiga ? lp::SuspendedViews::Place::First
                                                      : lp::SuspendedViews::Place::Kept);
        for (m_tabella.first(); !m_tabella.eof(); m_tabella.next())
            if (m_tabella.MostraCorrente() == da) {
                m_tabella.edit();
                m_tabella.Mostra()->setValue(a);
                m_tabella.post();
            }
    }
    m_griglia.viewport()->update();
}

// Expects a row that may be changed: eventFilter and Editor test RigaModificabile first, and the
// other callers are reached only on field rows. It does not post, so a caller that wants the row
// saved at once must do so itself.
void TastiDefinizione::scriviCondizione(const QString& condizione)
{
    m_tabella.edit();
    m_tabella.Condizione()->setValue(condizione);
    m_griglia.viewport()->update();
}

void TastiDefinizione::apriEditoreCella()
{
    // recNo counts from 1 and model rows from 0, while model columns run one ahead of the field
    // indices: record 3 with field index 4 is row 2, column 5.
    const QModelIndex cella = m_griglia.model()->index(m_tabella.recNo() - 1, m_tabella.Condizione()->index() + 1);
    m_griglia.setCurrentIndex(cella);
    // The open editor is then sought by its cell and, failing that, as the focused widget; if
    // neither is a line edit, the cursor is left alone.
    m_griglia.edit(cella);
    // The user goes on typing after what the key wrote.
    if (auto* editor = m_griglia.indexWidget(cella) ? qobject_cast<QLineEdit*>(m_griglia.indexWidget(cella)) : nullptr)
        editor->deselect(), editor->end(false);
    else if (auto* attivo = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        attivo->deselect(), attivo->end(false);
}

void TastiDefinizione::Parentesi()
{
    const EsitoParentesi e = CondizioneParentesi(m_tabella.Condizione()->asString());
    // Written before the editor opens, so that the editor starts with the new text.
    scriviCondizione(e.condizione);
    if (e.apriEditor)
        apriEditoreCella();
}

void TastiDefinizione::NomeCampo()
{
    scriviCondizione(CondizioneNomeCampo(m_tabella.Condizione()->asString(), m_tabella.Nome()->asString()));
}

TipoCampo TastiDefinizione::tipoCorrente()
{
    const QString nome = m_tabella.Nome()->asString();
    return m_motore.DeterminaTipoCampo(nome);
}

void TastiDefinizione::Range()
{
    const TipoCampo tipo = tipoCorrente();
    // The same flag picks the dialog's boxes and tells CondizioneRange how the bounds were
    // entered, so the two cannot disagree.
    const bool date = tipoConCaselleData(tipo);
    const auto valori = TRangeValoriForm::richiedi(date, &m_finestra);
    if (!valori)
        return;
    const auto c = CondizioneRange(m_tabella.Nome()->asString(), classeDi(tipo), date, valori->iniziale, valori->finale);
    // CondizioneRange may yield nothing, and the old condition then stays.
    if (c)
        scriviCondizione(*c);
}

void TastiDefinizione::Formule()
{
    QStringList campi;
    // Offers all fields of the query, shown or not; rows of other kinds do not name a field to
    // choose.
    for (const RigaInterrogazione& r : m_tabella.Righe())
        if (r.Mostra == Mostrato || r.Mostra == NonMostrato)
            campi << r.Nome;
    const auto c = TFormuleForm::richiedi(campi, m_tabella.Nome()->asString(), &m_finestra);
    if (c)
        scriviCondizione(*c);
}

void TastiDefinizione::AnniMesi()
{
    const RigheInterrogazione righe = m_tabella.Righe();
    QStringList date;
    for (const RigaInterrogazione& r : righe)
        if ((r.Mostra == Mostrato || r.Mostra == NonMostrato) && tipoConCaselleData(m_motore.DeterminaTipoCampo(righe, r.Nome)))
            date << r.Nome;
    const auto c = TEstrazioneForm::richiedi(date, &m_finestra);
    if (c)
        scriviCondizione(*c);
}

void TastiDefinizione::Editor()
{
    const auto testo = TEditorCondizioneForm::richiedi(m_tabella.Condizione()->asString(), &m_finestra);
    // Rows of the protected kinds keep their data: the guard refuses the write.
    if (!testo || !m_tabella.RigaModificabile())
        return;
    scriviCondizione(*testo);
    // Posts at once, unlike the other operations, which leave the row in edit state.
    m_tabella.post();
}

void TastiDefinizione::Valore()
{
    const TipoCampo tipo = tipoCorrente();
    // The field's type chooses between a date dialog and a plain one; if either is cancelled the
    // condition is untouched.
    const std::optional<QString> v = tipoConCaselleData(tipo) ? lp::TIxoDataForm::richiediData(&m_finestra)
                                                              : lp::TIxoIn1Form::richiediValore(&m_finestra);
    if (v)
        scriviCondizione(CondizioneValore(m_tabella.Nome()->asString(), classeDi(tipo), *v));
}

} // namespace query
