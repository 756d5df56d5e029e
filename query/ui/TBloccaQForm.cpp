/*
 * Changes the lock of a query, which is kept in the query's own rows. The constructor reads the
 * current lock from them and sets the boxes to match, AccettaChiave checks a typed key, and OK
 * compares the chosen lock with the current one and applies the matching rewrite. The two share
 * ChiaveAccettata, without which OK will not loosen a keyed lock. The caller's flag and table are
 * held by reference, so both must outlive the dialog.
 */
#include "query/ui/TBloccaQForm.h"

#include "platform/CodePage.h"
#include "platform/ColorValue.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "query/engine/RiscritturaInterrogazione.h"
#include "query/model/ChiaveBlocco.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace query {

namespace {
QString chiaveNonValida() { return QStringLiteral("Impossibile proseguire: Chiave non valida"); }
} // namespace

TBloccaQForm::TBloccaQForm(const QString& ditta, bool& bloccata, TabellaInterrogazione& intTmp, QWidget* parent)
    : QDialog(parent), m_bloccata(bloccata), m_intTmp(intTmp)
{
    setObjectName(QStringLiteral("BloccaQForm"));
    setWindowTitle(QStringLiteral("Elaborazione Blocco/Sblocco query - Ditta: ") + ditta);
    auto* l = new QVBoxLayout(this);
    CheckQueryBloccata = new QCheckBox(QStringLiteral("Query bloccata"), this);
    CheckQueryBloccata->setObjectName(QStringLiteral("CheckQueryBloccata"));
    CheckBloccoConChiave = new QCheckBox(QStringLiteral("Blocco con chiave"), this);
    CheckBloccoConChiave->setObjectName(QStringLiteral("CheckBloccoConChiave"));
    PanelChiave = new QWidget(this);
    PanelChiave->setObjectName(QStringLiteral("PanelChiave"));
    auto* k = new QHBoxLayout(PanelChiave);
    k->setContentsMargins(0, 0, 0, 0);
    k->addWidget(new QLabel(QStringLiteral("Chiave:"), PanelChiave));
    EditChiave = new QLineEdit(PanelChiave);
    EditChiave->setObjectName(QStringLiteral("EditChiave"));
    EditChiave->setMaxLength(6);
    k->addWidget(EditChiave);
    ButtonAccettaChiave = new QPushButton(QStringLiteral("&Accetta chiave"), PanelChiave);
    ButtonAccettaChiave->setObjectName(QStringLiteral("ButtonAccettaChiave"));
    ButtonAccettaChiave->setAutoDefault(false);
    k->addWidget(ButtonAccettaChiave);
    l->addWidget(CheckQueryBloccata);
    l->addWidget(CheckBloccoConChiave);
    l->addWidget(PanelChiave);
    auto* b = new QHBoxLayout;
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    b->addStretch();
    b->addWidget(ButtonOK);
    b->addWidget(ButtonCancel);
    l->addLayout(b);

    const RigheInterrogazione righe = m_intTmp.Righe();
    TipoCorrente = TipoBloccoDi(righe, m_bloccata);
    // Only a keyed lock has a stored key; in the other cases the string stays empty and is not
    // compared with anything.
    m_chiaveMemorizzata = TipoCorrente == TipoBlocco::ConChiave ? ChiaveMemorizzata(righe) : QString();
    switch (TipoCorrente) {
    case TipoBlocco::Nessuno:
        CheckQueryBloccata->setChecked(false);
        CheckBloccoConChiave->hide();
        PanelChiave->hide();
        break;
    case TipoBlocco::Semplice:
        CheckQueryBloccata->setChecked(true);
        CheckBloccoConChiave->setChecked(false);
        PanelChiave->hide();
        break;
    case TipoBlocco::ConChiave:
        CheckQueryBloccata->setChecked(true);
        // Both boxes start disabled under a keyed lock. Accepting the key enables the key box, and
        // unticking that one enables the lock box.
        CheckQueryBloccata->setEnabled(false);
        CheckBloccoConChiave->setChecked(true);
        CheckBloccoConChiave->setEnabled(false);
        break;
    }
    connect(CheckQueryBloccata, &QCheckBox::clicked, this, [this](bool spuntata) { CheckBloccoConChiave->setVisible(spuntata); });
    connect(CheckBloccoConChiave, &QCheckBox::clicked, this, [this](bool spuntata) {
        PanelChiave->setVisible(spuntata);
        // While the key box is ticked the lock box cannot be cleared. A hidden key box is
        // therefore always unticked, which lets OK test the key box first.
        CheckQueryBloccata->setEnabled(!spuntata);
    });
    connect(ButtonAccettaChiave, &QPushButton::clicked, this, [this] { lp::guarded(this, [this] { AccettaChiave(); }); });
    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        lp::guarded(this, [this] { OK(); });
        // Runs whatever OK did, so a refused change also closes the dialog, with the rows and the
        // flag as they were.
        accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// An empty result stands for "no usable key", and OK tests for it. The code page check must
// precede the exact conversion.
QString TBloccaQForm::chiaveDellaCasella() const
{
    const QString chiave = EditChiave->text();
    // A character the code page cannot hold has no 8-bit form to scramble.
    if (ControllaChiave(chiave) != EsitoChiave::Valida || !lp::fitsWin1252(chiave))
        return QString();
    return ChiaveCriptata(lp::toWin1252Exact(chiave));
}

void TBloccaQForm::AccettaChiave()
{
    const QString chiave = EditChiave->text();
    const EsitoChiave esito = ControllaChiave(chiave);
    if (esito != EsitoChiave::Valida) {
        lp::showMessage(MessaggioChiave(esito), this);
        return;
    }
    if (!lp::fitsWin1252(chiave)) {
        lp::showMessage(lp::outsideWin1252Message(chiave), this);
        return;
    }
    if (TipoCorrente == TipoBlocco::ConChiave) {
        // The typed key is scrambled and compared with the stored scrambled form, so the stored
        // key need not be turned back into text.
        if (chiaveDellaCasella() != m_chiaveMemorizzata) {
            lp::showMessage(QStringLiteral("Chiave Errata"), this);
            return;
        }
        ChiaveAccettata = true;
        CheckBloccoConChiave->setEnabled(true);
        // The accepted text is frozen, so the box keeps showing the key that was matched.
        EditChiave->setReadOnly(true);
        QPalette p = EditChiave->palette();
        p.setColor(QPalette::Base, lp::toQColor(lp::clBackground));
        EditChiave->setPalette(p);
        ButtonAccettaChiave->setEnabled(false);
        return;
    }
    // Without a keyed lock there is nothing to compare with, so this only confirms that the key is
    // acceptable. OK does not ask for this step when setting a new key; it checks the box again
    // itself.
    ChiaveAccettata = true;
    lp::showMessage(QStringLiteral("Nuova chiave corretta"), this);
}

void TBloccaQForm::OK()
{
    const TipoBlocco nuovo = CheckBloccoConChiave->isChecked() ? TipoBlocco::ConChiave
                           : CheckQueryBloccata->isChecked()  ? TipoBlocco::Semplice
                                                              : TipoBlocco::Nessuno;
    // An unchanged choice writes nothing and needs no key, so confirming a keyed lock with an
    // empty box raises no message.
    if (nuovo == TipoCorrente)
        return;
    const RigheInterrogazione righe = m_intTmp.Righe();
    const QString criptata = chiaveDellaCasella();
    const bool conChiave = TipoCorrente == TipoBlocco::ConChiave;
    // A new keyed lock needs a usable key, and leaving a keyed lock needs the accepted one. For
    // example, going from ConChiave to Semplice ignores criptata but is refused while
    // ChiaveAccettata is false.
    if ((nuovo == TipoBlocco::ConChiave && criptata.isEmpty()) || (conChiave && !ChiaveAccettata)) {
        lp::showMessage(chiaveNonValida(), this);
        return;
    }
    RigheInterrogazione nuove;
    // The new lock differs from the current one, so each branch has two targets left and one test
    // separates them. From Semplice, Nessuno removes the lock, and otherwise the target can only
    // be ConChiave, which takes the scrambled key.
    if (TipoCorrente == TipoBlocco::Nessuno)
        nuove = nuovo == TipoBlocco::Semplice ? MettiBloccoSemplice(righe) : MettiBloccoConChiave(righe, criptata);
    else if (TipoCorrente == TipoBlocco::Semplice)
        nuove = nuovo == TipoBlocco::Nessuno ? TogliBloccoSemplice(righe) : TraformaBloccoSemplice(righe, criptata);
    else
        nuove = nuovo == TipoBlocco::Nessuno ? TogliBloccoConChiave(righe) : TraformaBloccoConChiave(righe);
    SostituisciRighe(m_intTmp, nuove);
    // Set after the rows, so an exception while replacing them leaves the flag unchanged. It is
    // true for both kinds of lock; the rows tell them apart at the next opening.
    m_bloccata = nuovo != TipoBlocco::Nessuno;
}

} // namespace query
