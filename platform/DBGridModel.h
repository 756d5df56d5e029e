#pragma once
// The table model behind the data-aware grid. Column 0 is the record indicator; column c shows
// field c-1 of the dataset, in the dataset's field order. Rows are the records read so far: the
// view asks for more as it scrolls, and only those are read.

#include "platform/ColorValue.h"
#include "platform/db/DataSet.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QPointer>
#include <functional>
#include <vector>

namespace lp {

class DataSet;
class Field;

// What a grid column adds to its field. Visibility is the field's own.
struct DBGridColumnProps {
    int width = 64;
    QString title;
    ColorValue color = clWindow;        // background of the cells
    ColorValue titleColor = clBtnFace;
};

class DBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kFetchBatch = 64;

    explicit DBGridModel(QObject* parent = nullptr);

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return m_dataSet; }

    // The columns bound to fields, by the fields' display positions.
    int fieldColumnCount() const;
    DBGridColumnProps& props(int fieldIndex);
    const DBGridColumnProps& props(int fieldIndex) const;
    Field* fieldAt(int fieldIndex) const;
    // Gives every column the look of a new column of its field.
    void resetColumns();
    std::function<DBGridColumnProps(const Field&)> columnDefaults;

    bool readOnly = true;
    ColorValue gridColor = clWindow;
    // Whether a title colour is what the titles show without one: such a title gives the view no
    // colour of its own, so that the style can reuse what it drew before.
    std::function<bool(ColorValue)> titleColorIsPlain;

    void columnChanged(int fieldIndex);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // The dataset opened, closed, or changed its fields or records as a whole.
    void reset();
    // Reading more records for the view failed with this message; the records read so far stay.
    void readFailed(const QString& message);

private:
    QVariant cellData(const QModelIndex& index, int role) const;
    void connectDataSet();
    void resync(bool newColumns);
    void rowsAdded(int first, int count);
    void rowsRemoved(int first, int count);
    void currentMoved(int position);
    int currentRowOfDataSet() const;

    QPointer<DataSet> m_dataSet;
    QList<QMetaObject::Connection> m_connections;
    std::vector<DBGridColumnProps> m_props;   // by field number
    std::vector<DBGridColumnProps> m_defaults; // the new columns' looks of the fields in m_defaultsKey
    QStringList m_defaultsKey;
    int m_rows = 0;
    int m_fields = 0;
    int m_indicatorRow = -1;
};

} // namespace lp
