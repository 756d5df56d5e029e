/*
 * Points bound views at a dataset and signals changes, including null once that dataset is
 * destroyed.
 */
#include "platform/DataSource.h"

#include "platform/db/DataSet.h"

namespace lp {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

void DataSource::setDataSet(DataSet* dataSet)
{
    if (m_dataSet == dataSet)
        return;
    // Else the old dataset's destruction would clear the new pointer.
    disconnect(m_destroyed);
    m_dataSet = dataSet;
    if (dataSet)
        m_destroyed = connect(dataSet, &QObject::destroyed, this, [this] {
            m_dataSet = nullptr;
            emit dataSetChanged(nullptr);
        });
    emit dataSetChanged(dataSet);
}

} // namespace lp
