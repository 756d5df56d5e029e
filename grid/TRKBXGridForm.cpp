/*
 * Builds all the boxes of the search dialog once, then shows, hides and enables them to suit the
 * class of the field and the search in all fields. A key pressed in a search box first meets
 * eventFilter, which asks GestisceTasti whether that box is being served. What the filter lets
 * through goes on to the box, and an Enter or Esc left over ends in keyPressEvent. The flags
 * m_stringaAttiva and m_campoData carry the state between the set-up methods and the key handling.
 * The dialog runs no search itself: it reports through its signals.
 */
#include "grid/TRKBXGridForm.h"

#include "controls/TEditData.h"
#include "grid/RadioGroup.h"
#include "services/ValoriSql.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

TRKBXGridForm::TRKBXGridForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RKBXGridForm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Label1 = new QLabel(QStringLiteral("Stringa di ricerca"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 6, 300, 18);

    EditStringa = new QLineEdit(this);
    EditStringa->setObjectName(QStringLiteral("EditStringa"));
    EditStringa->setGeometry(8, 26, 300, 22);

    ButtonAggRete = new QPushButton(QStringLiteral("&+"), this);
    ButtonAggRete->setObjectName(QStringLiteral("ButtonAggRete"));
    ButtonAggRete->setGeometry(316, 25, 28, 24);

    EditTipoRicerca = new TRadioGroup(QStringLiteral(" Tipo ricerca "), this);
    // Name and columns are set before the items: the buttons take their names from the group, and
    // without items setColumns has nothing to build, so the buttons are created only once.
    EditTipoRicerca->setObjectName(QStringLiteral("EditTipoRicerca"));
    EditTipoRicerca->setGeometry(8, 54, 300, 44);
    EditTipoRicerca->setColumns(3);
    EditTipoRicerca->setItems({QStringLiteral(">="), QStringLiteral("LIKE %%"), QStringLiteral("LIKE %")});
    EditTipoRicerca->setItemIndex(0);

    EditUpper = new QCheckBox(QStringLiteral("Upper"), this);
    EditUpper->setObjectName(QStringLiteral("EditUpper"));
    EditUpper->setGeometry(316, 68, 90, 20);
    EditUpper->setChecked(true);

    Label2 = new QLabel(QStringLiteral("e (facoltativo):"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(8, 56, 300, 18);
    Label2->hide();

    EditData1 = new lp::TEditData(this);
    EditData1->setObjectName(QStringLiteral("EditData1"));
    EditData1->setGeometry(8, 26, 100, 22);
    EditData1->hide();

    EditData2 = new lp::TEditData(this);
    EditData2->setObjectName(QStringLiteral("EditData2"));
    EditData2->setGeometry(8, 76, 300, 22);
    EditData2->hide();

    EditOrdinamento = new TRadioGroup(QStringLiteral(" Tipo ordinamento "), this);
    EditOrdinamento->setObjectName(QStringLiteral("EditOrdinamento"));
    EditOrdinamento->setGeometry(8, 104, 300, 44);
    EditOrdinamento->setColumns(3);
    EditOrdinamento->setItems({QStringLiteral("No"), QStringLiteral("Cresc."), QStringLiteral("Decres.")});
    EditOrdinamento->setItemIndex(1);

    EditGenerica = new QCheckBox(QStringLiteral("Generica"), this);
    EditGenerica->setObjectName(QStringLiteral("EditGenerica"));
    EditGenerica->setGeometry(8, 156, 120, 20);
    EditGenerica->setEnabled(false);

    ButtonEsegui = new QPushButton(QStringLiteral("Esegui"), this);
    ButtonEsegui->setObjectName(QStringLiteral("ButtonEsegui"));
    ButtonEsegui->setGeometry(316, 153, 90, 25);
    ButtonEsegui->setEnabled(false);

    // Enter belongs to the search boxes: no button of the dialog is pressed by it.
    for (QPushButton* b : {ButtonAggRete, ButtonEsegui}) {
        // Inside a QDialog push buttons are auto-default from the start.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    setFixedSize(414, 186);

    // The filter sits on all three boxes from the start; GestisceTasti decides at each key press
    // whether it acts.
    for (QLineEdit* casella : {EditStringa, static_cast<QLineEdit*>(EditData1), static_cast<QLineEdit*>(EditData2)})
        casella->installEventFilter(this);
    connect(EditStringa, &QLineEdit::textChanged, this, [this](const QString& testo) {
        if (!m_stringaAttiva)
            return;
        // However the text came in (keys, input method, paste, drop), it holds no apostrophe: the
        // change is reported once, with the accent already in place.
        if (testo.contains(QLatin1Char('\''))) {
            // setText moves the cursor to the end, so its place is kept for a change made in the
            // middle of the text.
            const int cursore = EditStringa->cursorPosition();
            // Without the block setText would fire textChanged and run this handler again,
            // reporting the change twice.
            const QSignalBlocker bloccato(EditStringa);
            EditStringa->setText(lp::AccentoAlPostoDellApostrofo(testo));
            EditStringa->setCursorPosition(cursore);
        }
        emit CambioStringa();
    });
    EditStringa->setFocus();
}

// The choice is read first because setItems drops one that is no longer an item. Choice 2 ("LIKE
// %") becomes 0 (">="); passed on as it is, setItemIndex would cut it to 1, "LIKE %%".
void TRKBXGridForm::ImpostaPerNumero()
{
    const int scelta = EditTipoRicerca->ItemIndex();
    EditTipoRicerca->setItems({QStringLiteral(">="), QStringLiteral("LIKE %%")});
    EditTipoRicerca->setColumns(2);
    EditTipoRicerca->setItemIndex(scelta == 2 ? 0 : scelta);
}

// m_campoData makes GestisceTasti serve the date boxes and tells ImpostaGenerica which box to
// bring back. EditTipoRicerca has to be hidden because Label2 and EditData2 lie on its place.
void TRKBXGridForm::ImpostaPerData()
{
    m_campoData = true;
    EditData1->setGeometry(EditStringa->geometry());
    EditStringa->hide();
    EditData1->show();
    EditData2->show();
    Label2->show();
    Label1->setText(QStringLiteral("Inserisci una data compresa tra:"));
    EditTipoRicerca->hide();
    EditData1->setFocus();
}

void TRKBXGridForm::ImpostaPerBlob() { EditUpper->setEnabled(false); }

void TRKBXGridForm::ImpostaGenerica(bool generica)
{
    if (generica) {
        EditStringa->show();
        EditData1->hide();
        // Calls are expected to alternate, switching on first: this title is put back when
        // switching off, and a second switch on would save the generic title over it.
        m_titoloPrimaDiGenerica = windowTitle();
        setWindowTitle(QStringLiteral("Ricerca su TUTTI i campi"));
    } else {
        setWindowTitle(m_titoloPrimaDiGenerica);
        if (m_campoData) {
            EditData1->show();
            EditStringa->hide();
        }
    }
    for (QWidget* w : {static_cast<QWidget*>(EditTipoRicerca), static_cast<QWidget*>(EditUpper),
                       static_cast<QWidget*>(ButtonAggRete), static_cast<QWidget*>(EditOrdinamento)})
        w->setEnabled(!generica);
    // With the flag off, text changes no longer emit CambioStringa and the keys of the text box
    // pass the filter untouched, which leaves the start to ButtonEsegui.
    m_stringaAttiva = !generica;
    ButtonEsegui->setEnabled(generica);
}

bool TRKBXGridForm::GestisceTasti(QObject* casella) const
{
    if (casella == EditStringa)
        return m_stringaAttiva;
    return m_campoData && (casella == EditData1 || casella == EditData2);
}

bool TRKBXGridForm::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress || !GestisceTasti(oggetto))
        return QDialog::eventFilter(oggetto, evento);
    auto* tasto = static_cast<QKeyEvent*>(evento);
    switch (tasto->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit Invio();
        // Returning true ends the key here, so neither the box nor the dialog sees it.
        return true;
    case Qt::Key_Escape:
        emit Esc();
        return true;
    default:
        break;
    }
    if (tasto->text() == QLatin1String("'")) {
        // The apostrophe is dropped and a new key press with the accent is sent to the same box.
        // That press meets this filter again, but its text is no longer an apostrophe, so it goes
        // on to the box. sendEvent delivers before it returns, so an event on the stack is enough.
        QKeyEvent accento(QEvent::KeyPress, Qt::Key_acute, tasto->modifiers(), QString(lp::AccentoAcuto()), tasto->isAutoRepeat(),
                          ushort(tasto->count()));
        QCoreApplication::sendEvent(oggetto, &accento);
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

// QDialog would answer Enter by clicking a default button and Esc by calling reject, so both are
// accepted and dropped. They arrive when the focus is elsewhere or when GestisceTasti does not
// serve the box.
void TRKBXGridForm::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        evento->accept();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}
