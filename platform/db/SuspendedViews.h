#pragma once
// Holds a dataset's views back while a block of work walks or changes the dataset: they are not
// told of its moves until the block ends, also by an error, and then catch up once. The block
// chooses where the dataset is left: where the work left it, back on the record it was on (by
// bookmark, when that record is still there), or on its first record.

#include "platform/db/DataSet.h"

namespace lp {

class SuspendedViews {
public:
    enum class Place { AsLeft, Kept, First };

    SuspendedViews(DataSet& dataSet, Place place);
    // Neither the return nor the views' catching up lets an error out.
    ~SuspendedViews();
    SuspendedViews(const SuspendedViews&) = delete;
    SuspendedViews& operator=(const SuspendedViews&) = delete;

private:
    DataSet& m_dataSet;
    Place m_place;
    DataSet::Bookmark m_bookmark;
};

} // namespace lp
