/*
 * Holds the choices behind the export dialog and the reading and writing of its settings. The kind
 * is a plain position that runs through the labels, the codes and the proposed file name. Settings
 * live in an INI file, in the section named by the company. The destination folder is worked out
 * when they are read and is saved by a separate call from the other four values.
 */
#include "output/model/SceltaEsportazione.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace lp {

// A label's position is the kind's number, so a new kind must take the same index here, in
// TipoEsportazione and in the codes of CodiceTipoExport.
QStringList VociTipoExport()
{
    return {QStringLiteral("Formato Testo"), QStringLiteral("Tabella Interbase"), QStringLiteral("Excel"),
            QStringLiteral("Excel X"), QStringLiteral("Excel L")};
}

QString CodiceTipoExport(int tipo)
{
    static const QStringList codici{QStringLiteral("Testo"), QStringLiteral("IB"), QStringLiteral("Excel"),
                                    QStringLiteral("ExcelX"), QStringLiteral("ExcelL")};
    // Positions such as -1 or 5 give an empty code instead of an index out of range.
    return tipo >= 0 && tipo < codici.size() ? codici[tipo] : QString();
}

QString CambiaEstensione(const QString& nome, const QString& estensione)
{
    // Stays -1 when the name has no folder part, so a dot at any position then counts.
    qsizetype inizioFile = -1;
    for (qsizetype i = nome.size() - 1; i >= 0; --i)
        if (isPathSeparator(nome[i]) || nome[i] == u':') {
            inizioFile = i;
            break;
        }
    const qsizetype punto = nome.lastIndexOf(u'.');
    // A dot inside a folder name is no extension: in "C:\a.b\dati" the dot is at 4 and the last
    // separator at 6, so ".xls" is added at the end. With neither dot nor separator, -1 is not
    // greater than -1 and the extension is added too.
    if (punto > inizioFile)
        return nome.left(punto) + estensione;
    return nome + estensione;
}

QString NomeFilePerTipo(const QString& nomeIniziale, int tipo)
{
    switch (tipo) {
    case EsportaTabella: return QStringLiteral("EXPORT");
    case EsportaExcel: return CambiaEstensione(nomeIniziale, QStringLiteral(".xls"));
    case EsportaExcelX: case EsportaExcelL: return CambiaEstensione(nomeIniziale, QStringLiteral(".xlsx"));
    // The text kind ends here, and so does any unknown position.
    default: return nomeIniziale;
    }
}

QString SeparatoreDopoLunghezzaFissa(bool lunghezzaFissa, const QString& separatore)
{
    if (lunghezzaFissa && separatore == QLatin1String(";"))
        return QStringLiteral("|");
    // Undoes the swap above. A "|" that was already there before ticking also turns into ";" when
    // the box is cleared.
    if (!lunghezzaFissa && separatore == QLatin1String("|"))
        return QStringLiteral(";");
    return separatore;
}

bool NomeFileNellaCartella(const QString& nome)
{
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        return false;
    for (QChar c : nome)
        if (isPathSeparator(c))
            return false;
    return true;
}

QString CartellaEsportazione(const QString& directoryExportQuery, const QString& directoryTabelleTemporanee,
                             const QString& directoryBin)
{
    if (!directoryExportQuery.isEmpty())
        return directoryExportQuery;
    return directoryTabelleTemporanee.isEmpty() ? directoryBin : directoryTabelleTemporanee;
}

ImpostazioniEsportazione LeggiImpostazioniEsportazione(const QString& fileImpostazioni, const QString& ditta)
{
    const IniFile ini(fileImpostazioni);
    auto leggi = [&](const char* chiave) { return ini.readString(ditta, QLatin1String(chiave)); };
    ImpostazioniEsportazione i;
    i.StampaMemoEstesi = leggi("StampaMemoEstesi");
    i.StampaMemoEstesiTag = leggi("StampaMemoEstesiTag");
    // Kept in a variable because it also decides whether "Directory bin" has to be read.
    const QString temporanee = leggi("Directory tabelle temporanee");
    i.Cartella = CartellaEsportazione(leggi("Directory export Query"), temporanee,
                                      temporanee.isEmpty() ? leggi("Directory bin") : QString());
    i.ProgrammaRiferimentoExcel = leggi("Programma riferimento Excel");
    i.ExcelPreimpostato = leggi("Excel Preimpostato");
    return i;
}

// Cartella is not written here; only ScriviDirectoryExportQuery stores a folder.
bool ScriviImpostazioniEsportazione(const QString& fileImpostazioni, const QString& ditta,
                                    const ImpostazioniEsportazione& i)
{
    IniFile ini(fileImpostazioni);
    bool fatto = ini.writeString(ditta, QStringLiteral("StampaMemoEstesi"), i.StampaMemoEstesi);
    // The write stands to the left of && so that it is tried even after an earlier key failed; the
    // other order would skip the remaining keys.
    fatto = ini.writeString(ditta, QStringLiteral("StampaMemoEstesiTag"), i.StampaMemoEstesiTag) && fatto;
    fatto = ini.writeString(ditta, QStringLiteral("Programma riferimento Excel"), i.ProgrammaRiferimentoExcel) && fatto;
    fatto = ini.writeString(ditta, QStringLiteral("Excel Preimpostato"), i.ExcelPreimpostato) && fatto;
    return fatto;
}

bool ScriviDirectoryExportQuery(const QString& fileImpostazioni, const QString& ditta, const QString& cartella)
{
    // This is the key CartellaEsportazione prefers, so the saved folder wins over the other two at
    // the next reading.
    return IniFile(fileImpostazioni).writeString(ditta, QStringLiteral("Directory export Query"), cartella);
}

} // namespace lp
