#pragma once
// The reading of a dataset's records on demand: one at a time from its cursor, as many as a view
// or a move needs. The dataset's filter decides which of them it shows, and views hear of the
// records read in one go, however many they were.

#include <functional>

namespace lp {

class DataSet;

class RecordFetching {
public:
    explicit RecordFetching(DataSet& dataSet) : m_dataSet(dataSet) {}

    bool allFetched() const { return m_allFetched; }
    void reset() { m_allFetched = false; }

    // Reads records while more(number read so far) holds; returns how many the dataset shows.
    // A failed read raises once and ends the reading: the records read so far stay.
    int fetchWhile(const std::function<bool(int)>& more);
    // True when that position exists.
    bool ensureFetched(int position);
    int fetchMore(int count) { return fetchWhile([count](int i) { return i < count; }); }
    void fetchAll() { fetchWhile([](int) { return true; }); }

private:
    bool fetchOne();

    DataSet& m_dataSet;
    bool m_allFetched = false;
};

} // namespace lp
