#pragma once
// Room to write a text into a string that a loop fills again and again.

#include <QString>

namespace lp {

// out resized to size characters, to be written over: its own buffer where it is not shared and
// holds them, a new one otherwise. What it held before is not kept.
inline QChar* writableText(QString& out, qsizetype size)
{
    if (out.isDetached() && out.capacity() >= size) {
        if (out.size() != size)   // texts of one column often have one length
            out.resize(size);
    } else
        out = QString(size, Qt::Uninitialized);
    return out.data();
}

} // namespace lp
