/*
 * Keeps a line edit in step with one field of a dataset's current record. Dataset signals lead to
 * showFieldValue, which reloads the text and clears m_modified; typing sets that flag. Enter, the
 * loss of focus and the dataset's beforePost hook all end in updateRecord, which writes only a
 * modified text of an editable record. On the first two a conversion error is shown in a message,
 * while from the hook it goes on to whoever posts.
 */
#include "controls/TDBEditData.h"

#include "controls/DateTyping.h"
#include "platform/Dialogs.h"
#include "platform/db/DataSet.h"
#include "platform/db/DatabaseError.h"

#include <QKeyEvent>

namespace lp {

TDBEditData::TDBEditData(QWidget* parent) : QLineEdit(parent)
{
    // textEdited comes from the user's edits and not from setText, so showing the field's value
    // does not mark the box as modified. An edit that arrives while the record is not editable is
    // undone at once.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (editing())
            m_modified = true;
        else
            showFieldValue();
    });
}

void TDBEditData::setDataSet(DataSet* dataSet)
{
    if (m_dataSet == dataSet)
        return;
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (dataSet) {
        const auto follow = [this] { showFieldValue(); };
        connect(dataSet, &DataSet::opened, this, follow);
        connect(dataSet, &DataSet::closed, this, follow);
        connect(dataSet, &DataSet::layoutChanged, this, follow);
        connect(dataSet, &DataSet::currentChanged, this, follow);
        connect(dataSet, &DataSet::recordChanged, this, follow);
        connect(dataSet, &DataSet::stateChanged, this, follow);
        connect(dataSet, &DataSet::fieldValueChanged, this, [this](Field* changed) {
            if (changed == field())
                showFieldValue();
        });
        // The typed text reaches the record before it is posted, whatever starts the post.
        dataSet->beforePost = [previous = dataSet->beforePost, box = QPointer<TDBEditData>(this)](DataSet& posted) {
            // The hook stays on the dataset when the box is bound elsewhere or destroyed; these
            // two tests then make it pass straight to the previous hook.
            if (box && box->m_dataSet == &posted)
                box->updateRecord();
            if (previous)
                previous(posted);
        };
    }
    showFieldValue();
}

void TDBEditData::setDataField(const QString& fieldName)
{
    // A typed text not yet written is dropped here, as the reload replaces it and clears
    // m_modified.
    m_dataField = fieldName;
    showFieldValue();
}

Field* TDBEditData::field() const
{
    if (!m_dataSet || !m_dataSet->active() || m_dataField.isEmpty())
        return nullptr;
    return m_dataSet->findField(m_dataField);
}

bool TDBEditData::editing() const
{
    const Field* bound = field();
    if (!bound || bound->readOnly || isReadOnly())
        return false;
    const DataSetState state = m_dataSet->state();
    return state == DataSetState::Edit || state == DataSetState::Insert;
}

void TDBEditData::showFieldValue()
{
    const Field* bound = field();
    const QString shown = bound ? bound->asString() : QString();
    // setText moves the caret and clears the undo history, so an equal text is left alone.
    if (text() != shown)
        setText(shown);
    m_modified = false;
}

void TDBEditData::updateRecord()
{
    // editing() is true only with a bound field, so field() needs no null test below.
    if (!m_modified || !editing())
        return;
    // When this raises, the reload is skipped and m_modified stays set, so the text remains for
    // correction.
    field()->setAsString(text());
    // The field's own text of the value, "5/3/2024" shown as "05/03/2024".
    showFieldValue();
}

bool TDBEditData::writeShowingError()
{
    try {
        updateRecord();
        return true;
    } catch (const DatabaseError& error) {
        messageBox(MessageKind::Error, error.message(), Buttons::Ok, this);
        return false;
    }
}

void TDBEditData::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_modified) {
        showFieldValue();
        selectAll();
        event->accept();
        return;
    }
    // Enter is not consumed: after the write it still goes to the base handler.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_modified) {
        if (writeShowingError())
            selectAll();
    }
    // Built before the base handler, because the guard compares the text from before the key with
    // the one after it.
    const DateTypingGuard guard(*this);
    QLineEdit::keyPressEvent(event);
    if (!editing())
        return;
    const QString typed = text();
    guard.afterKey(*this, *event);
    // A text completed by the aid counts as typed, without relying on a textEdited signal for that
    // change.
    if (text() != typed)
        m_modified = true;
}

void TDBEditData::inputMethodEvent(QInputMethodEvent* event)
{
    const DateTypingGuard guard(*this);
    QLineEdit::inputMethodEvent(event);
    if (!editing())
        return;
    const QString typed = text();
    guard.afterInputMethod(*this, *event);
    if (text() != typed)
        m_modified = true;
}

void TDBEditData::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Only the focus going to another control of the window writes: not the window losing
    // activation, a menu opening, or the window closing.
    const Qt::FocusReason reason = event->reason();
    if (m_modified && isVisible() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        writeShowingError();
}

} // namespace lp
