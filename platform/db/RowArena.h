#pragma once
// Fixed-size records in blocks: the buffer a query fetches its rows into. Only the blocks that
// hold fetched rows are allocated, so an open list costs what it has read.

#include <memory>
#include <vector>

namespace lp {

class RowArena {
public:
    explicit RowArena(int recordSize)
        : m_recordSize(recordSize < 8 ? 8 : recordSize),
          m_perBlock(std::max(16, (256 * 1024) / m_recordSize))
    {
    }

    int count() const { return m_count; }
    const char* record(int row) const
    {
        return m_blocks[size_t(row / m_perBlock)].get() + size_t(row % m_perBlock) * size_t(m_recordSize);
    }
    // Space for the next record; it counts once commit() is called.
    char* next()
    {
        if (size_t(m_count / m_perBlock) >= m_blocks.size())
            m_blocks.push_back(std::make_unique<char[]>(size_t(m_perBlock) * size_t(m_recordSize)));
        return m_blocks[size_t(m_count / m_perBlock)].get() + size_t(m_count % m_perBlock) * size_t(m_recordSize);
    }
    void commit() { ++m_count; }

private:
    int m_recordSize;
    int m_perBlock;
    int m_count = 0;
    std::vector<std::unique_ptr<char[]>> m_blocks;
};

} // namespace lp
