#pragma once

#include <QStringList>

namespace lp {

// The statements a query runs to write its edited, appended and deleted records. ":NAME" takes the
// record's new value of field NAME, ":OLD_NAME" its value before the edit.
class UpdateSql {
public:
    QStringList modifySql;
    QStringList insertSql;
    QStringList deleteSql;
};

} // namespace lp
