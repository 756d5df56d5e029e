/*
 * Writes an XML spreadsheet package as it goes: each cell becomes markup in m_buffer, which passes
 * to the zip archive a block at a time. Texts are stored inside their cells, so no table of them
 * is kept. As nothing already passed on can be changed, cells have to come row by row and, within
 * a row, from left to right, one sheet after the other. chiudi() adds the workbook, relationship,
 * style and content type parts last, because they depend on the final list of sheets. A refused
 * cell or a failed write clears m_ok and makes the result false.
 */
#include "suite/xls/LibroXlsx.h"

#include "suite/xls/ArchivioZip.h"

#include <QIODevice>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace xls {

namespace {

constexpr int BloccoScrittura = 1 << 16;

const char* const Intestazione = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
const char* const SpazioPrincipale = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const SpazioRelazioni = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const RelazionePacchetto = "http://schemas.openxmlformats.org/package/2006/relationships";

// Cell formats of styles.xml, in their order.
int indiceStile(Stile stile)
{
    // The numbers are positions in the cellXfs list of Stili, so the two have to be changed
    // together.
    switch (stile) {
    case Stile::Intestazione: return 1;
    case Stile::Data: return 2;
    case Stile::DataOra: return 3;
    case Stile::Ora: return 4;
    case Stile::Generale: break;
    }
    return 0;
}

// Entries refer to each other by position: format 1 of cellXfs uses font 1, the bold one, while
// formats 2 to 4 use the number formats 164 to 166. A new entry goes at the end of its list, with
// the count raised, or the existing references shift.
const char* const Stili =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"dd/mm/yyyy hh:mm:ss\"/><numFmt numFmtId=\"166\" formatCode=\"hh:mm:ss\"/></numFmts>"
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/>"
    "<scheme val=\"minor\"/></font><font><b/><sz val=\"11\"/><name val=\"Calibri\"/>"
    "<family val=\"2\"/><scheme val=\"minor\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"5\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"166\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "<dxfs count=\"0\"/><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" defaultPivotStyle=\"PivotStyleLight16\"/>"
    "</styleSheet>";

// A sheet name as the format allows it (see LibroXls), escaped for an attribute.
QByteArray testoAttributo(const QString& testo)
{
    QByteArray b = testo.toUtf8();
    // The ampersand goes first, otherwise it would escape the other escapes too: "A<B" would end
    // as "A&amp;lt;B" instead of "A&lt;B".
    b.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
    return b;
}

QString nomeFoglioValido(const QString& nome)
{
    QString n = nome.left(31);
    // Control characters are replaced as well, since XML 1.0 forbids characters such as 0x01 even
    // in escaped form.
    for (QChar& c : n)
        if (QStringView(u"[]:*?/\\").contains(c) || c.unicode() < 0x20)
            c = u'_';
    return n.isEmpty() ? QStringLiteral("Foglio") : n;
}

// "A1" of a cell.
void riferimento(QByteArray& out, int riga, int colonna)
{
    char lettere[4];
    int n = 0;
    // Column letters have no zero digit, hence the c - 1 at each step. Column 27 starts with c =
    // 28, gives "B", goes on with c = 1 and gives "A"; the letters come out last first and are
    // appended in reverse, as "AB".
    for (int c = colonna + 1; c > 0; c = (c - 1) / 26)
        lettere[n++] = char('A' + (c - 1) % 26);
    while (n > 0)
        out.append(lettere[--n]);
    char cifre[16];
    // Rows count from 0 in the program and from 1 in the file.
    const auto fine = std::to_chars(cifre, cifre + sizeof cifre, riga + 1);
    out.append(cifre, fine.ptr - cifre);
}

bool esadecimale(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// A text as the format's cells carry it: XML escapes; a carriage return as "_x000D_" (XML
// would read it as a line feed); a text that holds such a sequence itself ("_x0041_") gets its
// "_" written as "_x005F_", or readers would turn it into the character.
void testoCella(QString& out, QStringView t)
{
    out.clear();
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t[i];
        switch (ch.unicode()) {
        case u'&': out.append(QLatin1String("&amp;")); continue;
        case u'<': out.append(QLatin1String("&lt;")); continue;
        case u'>': out.append(QLatin1String("&gt;")); continue;
        case u'\r': out.append(QLatin1String("_x000D_")); continue;
        case u'\t': case u'\n': out.append(ch); continue;
        // XML 1.0 does not admit these two, so they are dropped, like the control characters
        // below.
        case 0xFFFE: case 0xFFFF: continue;
        default: break;
        }
        if (ch.unicode() < 0x20)
            continue;
        // The sequence is seven characters long, so its last one, at i + 6, has to lie inside the
        // text. Only the first "_" is replaced: "_x0041_" becomes "_x005F_x0041_", which reads
        // back as the original text.
        if (ch == u'_' && i + 6 < t.size() && t[i + 1] == u'x' && t[i + 6] == u'_'
            && std::all_of(t.begin() + i + 2, t.begin() + i + 6, esadecimale))
            out.append(QLatin1String("_x005F_"));
        else
            out.append(ch);
    }
}

bool spazio(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

} // namespace

LibroXlsx::LibroXlsx(QIODevice& out) : m_zip(std::make_unique<ArchivioZip>(out)) {}
LibroXlsx::~LibroXlsx() = default;

int LibroXlsx::erroreSistema() const { return m_zip->erroreSistema(); }

void LibroXlsx::svuota()
{
    if (!m_buffer.isEmpty())
        m_zip->scrivi(m_buffer);
    m_buffer.clear();
    // The archive keeps its own failure state; it is taken over here so that ok() shows it while
    // cells are still being written.
    if (!m_zip->ok())
        m_ok = false;
}

void LibroXlsx::nuovoFoglio(const QString& nome, const std::vector<int>& larghezze)
{
    // Has to come before apriVoce(), because it passes the rest of the previous sheet's markup to
    // that sheet's entry.
    chiudiFoglio();
    m_fogli << nomeFoglioValido(nome);
    // The list already holds the new sheet, so the first part is sheet1.xml; the parts written by
    // chiudi() rely on the same numbering.
    m_zip->apriVoce("xl/worksheets/sheet" + QByteArray::number(m_fogli.size()) + ".xml");
    m_foglioAperto = true;
    // With -1 for both, a first cell at row 0, column 0 passes the order check in cella().
    m_riga = -1;
    m_colonna = -1;
    m_buffer += Intestazione;
    m_buffer += QByteArray("<worksheet xmlns=\"") + SpazioPrincipale + "\" xmlns:r=\"" + SpazioRelazioni + "\">";
    m_buffer += m_fogli.size() == 1 ? "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
                                    : "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>";
    m_buffer += "<sheetFormatPr defaultRowHeight=\"15\"/>";
    // The format does not allow a cols element without a col in it, so it is left out altogether
    // when no widths are given.
    if (!larghezze.empty()) {
        m_buffer += "<cols>";
        for (size_t c = 0; c < larghezze.size() && c < size_t(ColonneFoglioXlsx); ++c) {
            // Characters of the default font, with the cell's padding as Excel counts it.
            const double larghezza = std::clamp(larghezze[c], 0, 255) + 0.7109375;
            char testo[32];
            const auto fine = std::to_chars(testo, testo + sizeof testo, larghezza);
            m_buffer += "<col min=\"" + QByteArray::number(qulonglong(c + 1)) + "\" max=\"" + QByteArray::number(qulonglong(c + 1))
                        + "\" width=\"" + QByteArray(testo, fine.ptr - testo) + "\" customWidth=\"1\"/>";
        }
        m_buffer += "</cols>";
    }
    m_buffer += "<sheetData>";
}

void LibroXlsx::chiudiFoglio()
{
    if (!m_foglioAperto)
        return;
    m_foglioAperto = false;
    // A sheet without cells has no row to close.
    if (m_rigaAperta)
        m_buffer += "</row>";
    m_rigaAperta = false;
    m_buffer += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
                "footer=\"0.3\"/></worksheet>";
    // The closing markup is still in the buffer and has to reach the archive while the entry is
    // open.
    svuota();
    m_zip->chiudiVoce();
}

// Opens the cell's element up to its value: "<c r="B2" s="2" t="…"><v>" for values, without
// the "<v>" for inline texts.
bool LibroXlsx::cella(int riga, int colonna, Stile stile, const char* tipo)
{
    // After B2 a second B2 or an A2 is refused, while C2 or A3 is accepted. The check comes before
    // any output, so a refused cell leaves the markup well formed.
    if (!m_foglioAperto || riga < 0 || riga >= RigheFoglioXlsx || colonna < 0 || colonna >= ColonneFoglioXlsx
        || riga < m_riga || (riga == m_riga && colonna <= m_colonna)) {
        m_ok = false;
        return false;
    }
    // Rows that receive no cell are simply left out; each row carries its own number, so gaps are
    // allowed.
    if (riga != m_riga) {
        if (m_rigaAperta)
            m_buffer += "</row>";
        m_buffer += "<row r=\"" + QByteArray::number(riga + 1) + "\">";
        m_rigaAperta = true;
        m_riga = riga;
    }
    m_colonna = colonna;
    m_buffer += "<c r=\"";
    riferimento(m_buffer, riga, colonna);
    m_buffer += '"';
    // Format 0 is the default when the attribute is missing, so plain cells stay shorter.
    if (const int s = indiceStile(stile); s != 0)
        m_buffer += " s=\"" + QByteArray::number(s) + '"';
    if (tipo)
        m_buffer += QByteArray(" t=\"") + tipo + '"';
    m_buffer += '>';
    return true;
}

void LibroXlsx::numero(int riga, int colonna, double valore, Stile stile)
{
    // The file has no numeric form for infinity or NaN. The test stands before cella(), which
    // would otherwise leave an opened element behind.
    if (!std::isfinite(valore)) {
        m_ok = false;
        return;
    }
    if (!cella(riga, colonna, stile, nullptr))
        return;
    // The shortest text that reads back as the same double: 17 significant digits at most.
    char testo[64];
    // to_chars ignores the locale, so the decimal separator is a point, as XML numbers require.
    const auto fine = std::to_chars(testo, testo + sizeof testo, valore);
    m_buffer += "<v>";
    m_buffer.append(testo, fine.ptr - testo);
    m_buffer += "</v></c>";
    if (m_buffer.size() >= BloccoScrittura)
        svuota();
}

void LibroXlsx::testo(int riga, int colonna, QStringView valore, Stile stile)
{
    if (!cella(riga, colonna, stile, "inlineStr"))
        return;
    // Cut before escaping, so that the limit counts the text's own characters: an "&" counts as
    // one, not as the five of "&amp;".
    const QStringView t = valore.left(LunghezzaMassimaTesto);
    QString pulito;
    testoCella(pulito, t);
    m_utf8 = pulito.toUtf8();
    // Without the attribute, readers may drop white space at the ends of the text. The unescaped
    // text is tested, where a final carriage return is still recognisable.
    const bool conserva = !t.isEmpty() && (spazio(t.front()) || spazio(t.back()));
    m_buffer += conserva ? "<is><t xml:space=\"preserve\">" : "<is><t>";
    m_buffer += m_utf8;
    m_buffer += "</t></is></c>";
    if (m_buffer.size() >= BloccoScrittura)
        svuota();
}

void LibroXlsx::booleano(int riga, int colonna, bool valore)
{
    if (!cella(riga, colonna, Stile::Generale, "b"))
        return;
    m_buffer += valore ? "<v>1</v></c>" : "<v>0</v></c>";
    if (m_buffer.size() >= BloccoScrittura)
        svuota();
}

QByteArray LibroXlsx::parteLibro() const
{
    QByteArray b = Intestazione;
    b += QByteArray("<workbook xmlns=\"") + SpazioPrincipale + "\" xmlns:r=\"" + SpazioRelazioni + "\">";
    b += "<bookViews><workbookView xWindow=\"240\" yWindow=\"15\" windowWidth=\"16095\" windowHeight=\"9660\"/></bookViews>";
    b += "<sheets>";
    // rId and number both follow the sheet's place in the list, and relazioniLibro() has to give
    // the same rId to the same sheet.
    for (int i = 0; i < m_fogli.size(); ++i)
        b += "<sheet name=\"" + testoAttributo(m_fogli[i]) + "\" sheetId=\"" + QByteArray::number(i + 1) + "\" r:id=\"rId"
             + QByteArray::number(i + 1) + "\"/>";
    b += "</sheets><calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>";
    return b;
}

QByteArray LibroXlsx::relazioniLibro() const
{
    QByteArray b = Intestazione;
    b += QByteArray("<Relationships xmlns=\"") + RelazionePacchetto + "\">";
    for (int i = 0; i < m_fogli.size(); ++i)
        b += "<Relationship Id=\"rId" + QByteArray::number(i + 1) + "\" Type=\"" + SpazioRelazioni
             + "/worksheet\" Target=\"worksheets/sheet" + QByteArray::number(i + 1) + ".xml\"/>";
    // The styles take the first number after the sheets: with three sheets, rId4.
    b += "<Relationship Id=\"rId" + QByteArray::number(m_fogli.size() + 1) + "\" Type=\"" + SpazioRelazioni
         + "/styles\" Target=\"styles.xml\"/>";
    b += "</Relationships>";
    return b;
}

QByteArray LibroXlsx::tipiContenuto() const
{
    QByteArray b = Intestazione;
    b += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    // Each sheet needs its own entry, because the default for "xml" above says only that the part
    // is XML.
    for (int i = 0; i < m_fogli.size(); ++i)
        b += "<Override PartName=\"/xl/worksheets/sheet" + QByteArray::number(i + 1)
             + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    b += "</Types>";
    return b;
}

bool LibroXlsx::chiudi()
{
    // A workbook needs at least one sheet, so an empty one is added when the caller made none.
    if (m_fogli.isEmpty())
        nuovoFoglio(QStringLiteral("Foglio1"));
    chiudiFoglio();
    // After an earlier failure the central directory is not written, so what out holds is not a
    // complete archive.
    if (!m_ok)
        return false;
    const auto parte = [&](const QByteArray& nome, const QByteArray& contenuto) {
        // Opening a part ends the one before; the last is ended by the archive's own chiudi().
        m_zip->apriVoce(nome);
        m_zip->scrivi(contenuto);
    };
    parte("xl/workbook.xml", parteLibro());
    parte("xl/_rels/workbook.xml.rels", relazioniLibro());
    parte("xl/styles.xml", QByteArray(Intestazione) + Stili);
    parte("_rels/.rels", QByteArray(Intestazione) + "<Relationships xmlns=\"" + RelazionePacchetto
                             + "\"><Relationship Id=\"rId1\" Type=\"" + SpazioRelazioni
                             + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    parte("[Content_Types].xml", tipiContenuto());
    // Failures while these parts were written are known only to the archive and come back through
    // its chiudi().
    m_ok = m_zip->chiudi() && m_ok;
    return m_ok;
}

} // namespace xls
