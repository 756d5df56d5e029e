#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace lp {

class DataSet;

// Field kinds, numbered as the query engine stores them (TipoCampo).
enum class FieldKind : int {
    Unknown = 0,
    String = 1,
    SmallInt = 2,
    Integer = 3,
    Word = 4,
    Boolean = 5,
    Float = 6,
    Currency = 7,
    BCD = 8,
    Date = 9,
    Time = 10,
    DateTime = 11,
    AutoInc = 14,
    Blob = 15,
    Memo = 16,
    Graphic = 17,
    LargeInt = 25,
};

bool isNumericKind(FieldKind kind);
bool isTextKind(FieldKind kind);       // String, Memo
bool isDateKind(FieldKind kind);       // Date, Time, DateTime
inline bool isBlobKind(FieldKind kind)   // Blob, Memo, Graphic
{
    return kind == FieldKind::Blob || kind == FieldKind::Memo || kind == FieldKind::Graphic;
}

// One column of a dataset: its definition, what views may change of it, and the value of the
// dataset's current record.
class Field {
public:
    Field(DataSet* dataSet, int fieldNo, QString name, FieldKind kind, int size);

    DataSet* dataSet() const { return m_dataSet; }
    const QString& fieldName() const { return m_name; }
    FieldKind kind() const { return m_kind; }
    int size() const { return m_size; }            // text length, or decimals of a BCD
    int fieldNo() const { return m_fieldNo; }      // column number in the result, from 0; never changes
    int index() const;                             // position among the dataset's fields, from 0
    void setIndex(int position);

    bool required = false;
    bool readOnly = false;
    QString origin;          // "RELATION.COLUMN", empty for computed columns
    int precision = 0;

    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString& label) { m_displayLabel = label; }
    int displayWidth() const;                      // in characters; by default the longest value's
    void setDisplayWidth(int width) { m_displayWidth = width; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    QString displayFormat;   // picture for numbers ("#,##0.00"), pattern for dates

    // Current record.
    QVariant value() const;
    bool isNull() const { return value().isNull(); }
    // The text of the value in the library's conventions; a decimal read from the server shows
    // its stored digits exactly.
    QString asString() const;
    QString displayText() const { return displayTextOf(value()); }   // what a grid cell shows
    QString displayTextOf(const QVariant& value) const;
    qint32 asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    bool asBoolean() const;
    QDate asDate() const;
    QDateTime asDateTime() const;

    void setValue(const QVariant& value);   // raises DatabaseError when not in edit or insert state
    void setAsString(const QString& text);  // converts with the library's conventions
    void clear() { setValue(QVariant()); }

    // Converts a value to this field's kind (text parsed with the library's conventions).
    QVariant convert(const QVariant& value) const;
    QString textOf(const QVariant& value) const;

private:
    DataSet* m_dataSet;
    int m_fieldNo;
    QString m_name;
    FieldKind m_kind;
    int m_size;
    QString m_displayLabel;
    int m_displayWidth = 0;
    bool m_visible = true;
};

} // namespace lp
