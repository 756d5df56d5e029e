#pragma once
// Records of any size in blocks: the buffer a query keeps its rows in, each row as compact as the
// statement makes it. Only the blocks that hold rows are allocated, so an open list costs what it
// has read.

#include <algorithm>
#include <memory>
#include <vector>

namespace lp {

class RowArena {
public:
    // Blocks grow from the first, the size of a screen of rows, to the largest.
    static constexpr int kFirstBlockSize = 16 * 1024;
    static constexpr int kBlockSize = 256 * 1024;

    int count() const { return int(m_rows.size()); }
    const char* record(int row) const { return m_rows[size_t(row)]; }
    // Space for a record of that size; it counts once commit() is called.
    char* next(int size)
    {
        if (m_blocks.empty() || m_used + size > m_blockSize) {
            const int grown = m_blocks.empty() ? kFirstBlockSize : std::min(kBlockSize, 2 * m_blockSize);
            m_blockSize = std::max(grown, size);
            // Not cleared: every record is written whole before it counts.
            m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size_t(m_blockSize)));
            m_used = 0;
        }
        m_pending = m_blocks.back().get() + m_used;
        m_pendingSize = size;
        return m_pending;
    }
    void commit()
    {
        m_rows.push_back(m_pending);
        m_used += m_pendingSize;
    }

private:
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<const char*> m_rows;
    int m_blockSize = 0;
    int m_used = 0;
    char* m_pending = nullptr;
    int m_pendingSize = 0;
};

} // namespace lp
