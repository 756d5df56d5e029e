#pragma once
// The blobs of a connection, read and written in one transaction.

#include <ibase.h>

#include <QByteArray>

namespace lp {

class Database;
class Transaction;

class FbBlobs {
public:
    FbBlobs(Database& database, Transaction& transaction) : m_database(database), m_transaction(transaction) {}

    // The whole contents of the blob; raises DatabaseError.
    QByteArray read(const ISC_QUAD& id) const;
    // A new blob holding data, for a parameter; raises DatabaseError.
    ISC_QUAD write(const QByteArray& data) const;

private:
    Database& m_database;
    Transaction& m_transaction;
};

} // namespace lp
