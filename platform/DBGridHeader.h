#pragma once
// The titles of the data-aware grid. Their height is worked out from the titles, the font and the
// style, and kept until one of them changes: the view asks for it after every change of a column
// (width, hidden, moved), and measuring every title each time costs a text layout per title.

#include <QHeaderView>

namespace lp {

class DBGridHeader : public QHeaderView {
public:
    explicit DBGridHeader(QWidget* parent);

    QSize sizeHint() const override;

private:
    // What the size depends on: the font, the style and the visible titles.
    QString sizeKey() const;

    mutable QString m_key;
    mutable QSize m_size;
};

} // namespace lp
