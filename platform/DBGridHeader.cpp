/*
 * A header that keeps its size hint together with a key of what it was measured from, and measures
 * again only when sizeKey returns a different string.
 */
#include "platform/DBGridHeader.h"

#include <QStyle>

namespace lp {

DBGridHeader::DBGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

QString DBGridHeader::sizeKey() const
{
    QString key = font().key();
    key += QLatin1Char('\x1f') + QString::number(quintptr(style()), 16) + QLatin1Char('\x1f') +
           QString::number(logicalDpiY()) +
           (isSortIndicatorShown() ? QLatin1Char('s') : QLatin1Char('-'));
    const QAbstractItemModel* m = model();
    if (!m)
        return key;
    for (int i = 0; i < count(); ++i) {
        key += QLatin1Char('\x1f');
        // A hidden column adds its separator but no 'v', so hiding a column with an empty title
        // still changes the key.
        if (isSectionHidden(i))
            continue;
        key += QLatin1Char('v');
        key += m->headerData(i, orientation(), Qt::DisplayRole).toString();
    }
    return key;
}

QSize DBGridHeader::sizeHint() const
{
    QString key = sizeKey();
    if (m_size.isValid() && key == m_key)
        return m_size;
    m_size = QHeaderView::sizeHint();
    m_key = std::move(key);
    return m_size;
}

} // namespace lp
