#pragma once
// Storing a report definition: 8-bit Windows-1252 text, each line ended by CR LF. The file is
// written beside its final place and renamed over it only when whole, so a failed write leaves
// the previous definition (or none) and never a half-written one.

#include "output/report/DefinizioneReportLST.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lp {

// The file's bytes. Raises Error when a line holds a character outside the code page.
QByteArray ByteDefinizione(const QStringList& righe);

// The path as the file system knows it: "\" and "/" both separate, and each part that exists
// with another letter case ("report" for "Report", "KBXTemp.lst" for "KBXTemp.Lst") is taken as
// it exists, since the program names its folders and files without regard to case.
QString PercorsoSenzaMaiuscole(const QString& percorso);

// Writes the lines to the path, creating the path's folder when missing (one level). Raises
// InOutError, naming the folder or file, when the folder cannot be created or the file cannot
// be written.
void ScriviDefinizione(const QString& percorso, const QStringList& righe);

// What the query window keeps of the generated definition.
using query::StatoReportQuery;

// The advanced definition written to the path. Afterwards ReportAggiornato is true,
// TipoStampaCorrente 0 and CiSonoTotali as computed; when the writing fails the state is left
// as it was and the error is raised.
void CreaFileLSTAvanzato(const QString& percorso, const DatiReportLST& dati, const OpzioniReportLST& opzioni,
                         StatoReportQuery& stato);
// The simple definition written to the path. Afterwards ReportAggiornato is true and
// TipoStampaCorrente 1.
void CreaFileLSTStandard(const QString& percorso, const FontStampa& font, StatoReportQuery& stato);

} // namespace lp
