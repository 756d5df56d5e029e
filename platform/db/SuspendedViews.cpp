#include "platform/db/SuspendedViews.h"

namespace lp {

SuspendedViews::SuspendedViews(DataSet& dataSet, Place place)
    : m_dataSet(dataSet), m_place(place), m_bookmark(dataSet.bookmark())
{
    m_dataSet.disableControls();
}

SuspendedViews::~SuspendedViews()
{
    try {
        if (m_place == Place::Kept && m_dataSet.bookmarkValid(m_bookmark))
            m_dataSet.gotoBookmark(m_bookmark);
        else if (m_place == Place::First && m_dataSet.active())
            m_dataSet.first();
    } catch (...) {
        // The dataset stays where the work left it.
    }
    try {
        m_dataSet.enableControls();
    } catch (...) {
        // A view that fails to catch up must not end the work's caller here.
    }
}

} // namespace lp
