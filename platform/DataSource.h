#pragma once
// The link between a dataset and the controls that show it: views bind to the source, and the
// source can be pointed at another dataset without touching them.

#include <QObject>
#include <QPointer>

namespace lp {

class DataSet;

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);

    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* dataSet);

signals:
    void dataSetChanged(lp::DataSet* dataSet);

private:
    QPointer<DataSet> m_dataSet;
    QMetaObject::Connection m_destroyed;
};

} // namespace lp
