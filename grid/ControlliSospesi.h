#pragma once
// Keeps a dataset's views from following it while a block of work moves it or its fields; they
// catch up once, when the block ends (also by an error).

#include "platform/db/DataSet.h"

namespace kbx {

class ControlliSospesi {
public:
    explicit ControlliSospesi(lp::DataSet& dataSet) : m_dataSet(dataSet) { m_dataSet.disableControls(); }
    ~ControlliSospesi() { m_dataSet.enableControls(); }
    ControlliSospesi(const ControlliSospesi&) = delete;
    ControlliSospesi& operator=(const ControlliSospesi&) = delete;

private:
    lp::DataSet& m_dataSet;
};

} // namespace kbx
