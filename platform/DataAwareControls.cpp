/*
 * Ties a line edit, a memo and a check box to one dataset field each through FieldLink. Dataset
 * signals become FieldLink::changed, on which the control loads the field again; user input goes
 * back through setAsString, and only in edit or insert state. A write can come back as changed, so
 * the two text boxes set m_showing to ignore it meanwhile.
 */
#include "platform/DataAwareControls.h"

#include "platform/db/DataSet.h"
#include "platform/db/DatabaseError.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"

namespace lp {

// --- FieldLink ---------------------------------------------------------------------------------

void FieldLink::setDataSet(DataSet* dataSet)
{
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        auto notify = [this] { emit changed(); };
        m_connections << connect(dataSet, &DataSet::currentChanged, this, notify)
                      << connect(dataSet, &DataSet::layoutChanged, this, notify)
                      << connect(dataSet, &DataSet::recordChanged, this, notify)
                      << connect(dataSet, &DataSet::stateChanged, this, notify)
                      << connect(dataSet, &DataSet::opened, this, notify)
                      << connect(dataSet, &DataSet::closed, this, notify)
                      << connect(dataSet, &DataSet::fieldValueChanged, this, [this](Field* f) {
                             // Changes of other fields in the same record are ignored.
                             if (f == field())
                                 emit changed();
                         });
    }
    // Also sent for a null dataset, so that the control empties itself.
    emit changed();
}

void FieldLink::setDataField(const QString& name)
{
    m_fieldName = name;
    emit changed();
}

Field* FieldLink::field() const
{
    if (!m_dataSet || !m_dataSet->active() || m_fieldName.isEmpty())
        return nullptr;
    // Looked up by name on each call, so no field pointer is held while the dataset closes and
    // opens again.
    return m_dataSet->findField(m_fieldName);
}

bool FieldLink::editing() const
{
    return m_dataSet && (m_dataSet->state() == DataSetState::Edit || m_dataSet->state() == DataSetState::Insert);
}

// --- DBEdit ------------------------------------------------------------------------------------

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(&m_link, &FieldLink::changed, this, &DBEdit::showField);
    // Enter and leaving the box both finish the editing.
    connect(this, &QLineEdit::editingFinished, this, &DBEdit::updateRecord);
}

QString DBEdit::textOfField(const Field& field) const { return field.asString(); }

void DBEdit::showField()
{
    if (m_showing)
        return;
    const Field* f = m_link.field();
    const QString text = f ? textOfField(*f) : QString();
    // Setting an equal text would still move the cursor, so it is skipped.
    if (text != this->text()) {
        m_showing = true;
        setText(text);
        setCursorPosition(0);
        m_showing = false;
    }
    if (f && f->kind() == FieldKind::String && f->size() > 0)
        setMaxLength(f->size());
}

void DBEdit::updateRecord()
{
    Field* f = m_link.field();
    // Compared in the form the box shows, so a text that merely came from textOfField is not
    // written back.
    if (!f || !m_link.editing() || isReadOnly() || text() == textOfField(*f))
        return;
    // As the class library does: a text the field refuses stays in the box, which says why.
    m_showing = true;
    guarded(this, [&] { f->setAsString(text()); });
    m_showing = false;
}


// --- DBMemo ------------------------------------------------------------------------------------

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(&m_link, &FieldLink::changed, this, &DBMemo::showField);
}

void DBMemo::showField()
{
    if (m_showing)
        return;
    const Field* f = m_link.field();
    QString text = f ? f->asString() : QString();
    // The box shows line breaks; the stored text keeps its CR LF pairs.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text != toPlainText()) {
        m_showing = true;
        setPlainText(text);
        m_showing = false;
    }
}

void DBMemo::updateRecord()
{
    Field* f = m_link.field();
    if (!f || !m_link.editing() || isReadOnly())
        return;
    QString text = toPlainText();
    // Back to the stored form before comparing: "a\nb" becomes "a\r\nb". Without this, every text
    // of several lines would look changed.
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    if (text == f->asString())
        return;
    m_showing = true;
    guarded(this, [&] { f->setAsString(text); });
    m_showing = false;
}

void DBMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // QPlainTextEdit has no editingFinished signal, so losing the focus is when the memo writes.
    updateRecord();
}

// --- DBCheckBox ----------------------------------------------------------------------------------

DBCheckBox::DBCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    connect(&m_link, &FieldLink::changed, this, &DBCheckBox::showField);
}

void DBCheckBox::showField()
{
    const Field* f = m_link.field();
    const QString value = f ? f->asString() : QString();
    // Without a field the box is empty; letter case does not matter in the comparison.
    setChecked(f && value.compare(valueChecked, Qt::CaseInsensitive) == 0);
}

void DBCheckBox::nextCheckState()
{
    Field* f = m_link.field();
    if (readOnly || !f || !m_link.editing())
        return;
    // The base class is not called, so a click does not flip the tick itself: isChecked still
    // gives the old state, the opposite value is written, and the tick follows when the field's
    // change reaches showField.
    guarded(this, [&] { f->setAsString(isChecked() ? valueUnchecked : valueChecked); });
}

} // namespace lp
