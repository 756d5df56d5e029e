#pragma once
// The rows of the printed dataset D as the advanced print reads them, from the first one: their
// number and each row's values in D's column order. A result that the server can give again is
// read through a cursor of its own (CursoreStampaLST), which keeps no row once it is read, so
// that a print of any number of rows holds one row at a time; D itself (the one-record view, the
// work table of the procedural columns) is walked from its first row.

#include "output/report/CampiReportLST.h"

#include <QVariant>
#include <memory>

namespace lp {

class DataSet;
class Field;
class Query;

class RigheStampaLST {
public:
    virtual ~RigheStampaLST() = default;
    // The number of rows of D.
    virtual qint64 numero() = 0;
    // The next row's values, from the first row; false after the last.
    virtual bool prossima(RigaCampiLST& riga) = 0;
};

// The rows of d; risultatoServer is d when the server can give its rows again (a cursor of its
// own then reads them), null otherwise.
std::unique_ptr<RigheStampaLST> RigheStampaDi(DataSet& d, Query* risultatoServer);

// The current record of the dataset as the fields' values.
RigaCampiLST RigaCorrenteLST(const DataSet& d);

// One value of a field as the print defines it: its text (a double's as NumeroDoppioLST), and
// unless it is NULL its number (number columns) and its date (date columns) from valore.
ValoreCampoLST ValoreCampoDi(const Field& campo, const QString& testo, bool nullo, const QVariant& valore);

} // namespace lp
