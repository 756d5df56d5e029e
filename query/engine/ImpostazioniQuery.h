#pragma once
// What the query window reads from the suite's settings file ("c:\windows\plemora.ini"), in the
// company's section.

#include <QString>

namespace query {

struct CartelleQuery {
    QString directoryLavoro;
    QString directoryBin;
};

// The folders handed over, each read from "Directory di lavoro" / "Directory bin" of the section
// when empty, "C:\WINDOWS" when the key is missing too.
CartelleQuery LeggiCartelle(const QString& fileIni, const QString& sezione, const QString& directoryLavoro,
                            const QString& directoryBin);

// CaricaParametro: the value of a key in the section; empty when missing.
QString CaricaParametro(const QString& fileIni, const QString& sezione, const QString& chiave);

} // namespace query
