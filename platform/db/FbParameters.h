#pragma once
// The parameters of a prepared statement: their descriptor, and the values bound to it for one
// execution.

#include <ibase.h>

#include <QByteArray>
#include <QVariantList>
#include <memory>
#include <vector>

namespace lp {

class FbBlobs;

class FbParameters {
public:
    // Describes the prepared statement's parameters; expected is how many its text names.
    void describe(isc_stmt_handle* statement, int expected);
    // Binds the values in their order of appearance (a missing one is NULL), each as the kind of
    // value it is; a blob parameter's value is written as a new blob first. Raises DatabaseError
    // for a value of a kind that cannot be sent.
    void bind(const QVariantList& params, const FbBlobs& blobs);
    // The descriptor to execute with; nullptr when the statement takes no parameters.
    XSQLDA* descriptor() const;

private:
    std::unique_ptr<char[]> m_in;
    std::vector<QByteArray> m_data;
    std::vector<short> m_null;
};

} // namespace lp
