/*
 * Composes report definitions as lists of text lines, in the order the sections stand in the file.
 * CreaFileLSTAvanzato checks every name and the font before it writes anything, then adds page,
 * sums, layers, the table with its detail, totals and name lines, and last the free texts. Each
 * table line counts the column widths again from zero against the same page limit, so detail and
 * totals lines keep the same columns. CreaFileLSTStandard writes a table with one text column,
 * where only the font varies. Both share the Blocco functions for their common sections.
 */
#include "output/report/DefinizioneReportLST.h"

#include "platform/CodePage.h"
#include "platform/Error.h"
#include "query/model/CodiciColonna.h"

namespace lp {

namespace {

// The definition's text quote, declared in the file as "TextQuote.Start=168".
const QChar Virgolette(0xA8);

QString q(const char* testo) { return QString::fromLatin1(testo); }

// 7 gives "07"; numbers of two digits stay as they are.
QString DueCifre(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Page values of the advanced definition: xSize, ySize, orientation, width limit.
struct Pagina {
    int x, y, orientamento, limite;
};
Pagina PaginaDi(bool orizzontale)
{
    // The limit is the width of the table's rectangle in CreaFileLSTAvanzato: 269400 - 11600 =
    // 257800 in landscape and 193600 - 11600 = 182000 in portrait. Change them together.
    return orizzontale ? Pagina{296300, 210000, 2, 257800} : Pagina{210000, 296300, 1, 182000};
}

// Throws on text that would break the definition: a control character could split its line and the
// 0xA8 quote would end a text early. With nome set the double quote is refused too, since column
// names are also written between double quotes.
void ControllaTesto(const QString& testo, const QString& cosa, bool nome)
{
    for (const QChar c : testo) {
        const bool controllo = c.unicode() < 0x20 || c.unicode() == 0x7F;
        if (controllo || c == Virgolette || (nome && c == u'"'))
            throw Error(QStringLiteral("%1 \"%2\" contiene un carattere che il report non ammette "
                                       "(virgolette, \"\u00A8\", ritorni a capo o caratteri di controllo)")
                            .arg(cosa, testo));
    }
    // A character that Windows-1252 lacks does not survive the round trip, so the comparison finds
    // it before it would be printed as something else.
    if (fromWin1252(toWin1252(testo)) != testo)
        throw Error(QStringLiteral("%1 \"%2\" contiene caratteri che il report non può rappresentare")
                        .arg(cosa, testo));
}

void ControllaFont(const FontStampa& font)
{
    ControllaTesto(font.nome, QStringLiteral("Il nome del font di stampa"), false);
}

// Must give the same number that LarghezzaColonnaLST writes, or the columns kept would not match
// the space they take. A width of 10 counts 20000 and 3 counts 6000, while anything below 3 counts
// 20000, as if it were 10.
qint64 ValoreLarghezza(int larghezza) { return larghezza < 3 ? 20000 : qint64(larghezza) * 2000; }

QString AllineamentoDi(const ColonnaStampa& colonna)
{
    return ColonnaAllineataADestra(colonna.tipo) ? q(",Align=2") : QString();
}

QString TestoFont(const FontStampa& font, bool totali)
{
    // The colour's bytes are written from the lowest up, and the highest of the four is dropped:
    // 0xFF8040 gives (64,128,255).
    const quint32 colore = quint32(font.colore);
    QString t = QStringLiteral(" Font={(%1,%2,%3),%4")
                    .arg(colore & 0xFF)
                    .arg((colore >> 8) & 0xFF)
                    .arg((colore >> 16) & 0xFF)
                    .arg(font.dimensione);
    t += totali ? q(",-11,0,0,0,") : q(",-16,0,0,0,");
    // Totals are bold whatever the print font says; italics, underline and strikeout still follow
    // it.
    t += (totali || font.grassetto) ? q("700") : q("400");
    t += QStringLiteral(",%1,%2,%3")
             .arg(font.corsivo ? 255 : 0)
             .arg(font.sottolineato ? 1 : 0)
             .arg(font.barrato ? 1 : 0);
    t += totali ? q(",0,3,2,1,34,") : q(",0,0,0,0,0,");
    return t + font.nome + u'}';
}

void BloccoLayout(QStringList& r, int x, int y, int o)
{
    // The same size and orientation go to the general page and to both the P1 and P2 entries.
    const QString xs = QString::number(x), ys = QString::number(y), os = QString::number(o);
    r << q("[Layout]") << q(" P1.Template=") << q(" P2.Template=") << q(" xOffset=0") << q(" yOffset=0")
      << q(" xSize=") + xs << q(" ySize=") + ys << q(" P1.xOffset=0") << q(" P1.yOffset=0")
      << q(" P1.xSize=") + xs << q(" P1.ySize=") + ys << q(" P2.xOffset=0") << q(" P2.yOffset=0")
      << q(" P2.xSize=") + xs << q(" P2.ySize=") + ys << q(" xGrid=1000") << q(" yGrid=1000")
      << q(" GridShow=FALSE") << q(" GridSnap=FALSE") << q(" PhysicalPage=TRUE") << q(" P1.PhysicalPage=TRUE")
      << q(" P2.PhysicalPage=TRUE") << q(" Orientation=") + os << q(" P1.Orientation=") + os
      << q(" P2.Orientation=") + os << q(" EnhancedExpressions=TRUE") << q(" EnhancedOldExpressions=FALSE")
      << q(" Decimals=2") << q(" DefFont={(0,0,0),12,-16,0,0,0,400,0,0,0,0,0,0,0,0,Arial}");
}

// Sums 1 to 50; from sum 26 on the simple definition names them "@Summe".
void BloccoSomme(QStringList& r, bool summeDa26)
{
    r << q("[SumVariables]");
    // With summeDa26, number 3 gives " Sum3=@Sum03;F;" and number 26 gives " Sum26=@Summe26;F;".
    for (int k = 1; k <= 50; ++k)
        r << QStringLiteral(" Sum%1=@%2%3;F;").arg(k).arg(summeDa26 && k >= 26 ? q("Summe") : q("Sum"), DueCifre(k));
}

void BloccoLivelli(QStringList& r)
{
    // Objects refer to these layers by LayerID: 0 has no condition, 1 holds on the first page and
    // 2 on the pages after it.
    r << q("[Layer]") << q(" Name=Base") << q(" Condition=") << q(" WorkspaceColor=(0,0,0)") << q(" Visible=TRUE")
      << q(" LayerID=0");
    r << q("[Layer]") << q(" Name=First Page") << q(" Condition=Page() = 1") << q(" WorkspaceColor=(0,128,64)")
      << q(" Visible=TRUE") << q(" LayerID=1");
    r << q("[Layer]") << q(" Name=Following Pages") << q(" Condition=Page() <> 1")
      << q(" WorkspaceColor=(0,0,255)") << q(" Visible=TRUE") << q(" LayerID=2");
}

void BloccoVariabiliUtente(QStringList& r)
{
    r << q("[UserVariables]");
    for (int k = 1; k <= 50; ++k)
        r << QStringLiteral(" User%1=@User%2").arg(k).arg(DueCifre(k));
    // The second fifty start their names again from 01, so User51 is "@Utente01" and User100 is
    // "@Utente50".
    for (int k = 51; k <= 100; ++k)
        r << QStringLiteral(" User%1=@Utente%2").arg(k).arg(DueCifre(k - 50));
}

void BloccoGruppi(QStringList& r)
{
    r << q(" [GroupColumnsX]") << q("  {") << q("  DataLineMustFollow=TRUE") << q("  }");
}

QString RigaCornice(int i) { return QStringLiteral("  Frame%1=,Show=TRUE,Width=0,SpaceOut=0").arg(i); }

// The text is an expression for the report: a variable's name goes in bare, while fixed words need
// their own double quotes inside it.
void OggettoTesto(QStringList& r, const char* rettangolo, const QString& testo)
{
    r << q("[Object]") << q(" ObjectID=1") << q(" ObjectName=Testo") << q(" Identifier=") << q(rettangolo)
      << q(" FgColor=(0,0,0)") << q(" BkColor=(255,255,255)") << q(" Locked=FALSE") << q(" UserLocked=FALSE")
      << q(" Condition=") << q(" LinkID=3") << q(" LinkToID=0") << q(" LinkMode=32") << q(" LinkTest=-15880")
      << q(" LayerID=0") << q(" GroupID=0") << q(" bWYSIWYGDialog=TRUE") << q(" bPageWrap=FALSE") << q(" [Lines]")
      << q("  {") << q("  ,OptimSpaces=TRUE,Text=") + Virgolette + testo + Virgolette << q("  }");
}

// The text object that tells, on the first page, which visible columns the page's width left
// out: their number and names, as many names as its line holds, in the print font's italics.
void OggettoColonneEscluse(QStringList& r, bool orizzontale, const QStringList& escluse, int visibili,
                           const FontStampa& font)
{
    // Width of the rectangle written below, so both must change together. At 10 points half an em
    // is about 1764 units, so the portrait width of 145800 holds 82 characters.
    const int larghezza = orizzontale ? 239000 - 12200 : 158000 - 12200;
    // About half an em a character.
    const int caratteri = int(larghezza / (std::max(1, font.dimensione) * 25400.0 / 72 / 2));
    QString testo = QStringLiteral("Colonne non stampate per mancanza di spazio: %1 su %2 (").arg(escluse.size()).arg(visibili);
    for (qsizetype i = 0; i < escluse.size(); ++i) {
        const QString nome = (i ? QStringLiteral(", ") : QString()) + escluse[i];
        // The 1 keeps room for the closing parenthesis. Names that do not fit are replaced by
        // dots, but the count at the start still covers them all.
        if (testo.size() + nome.size() + 1 > caratteri) {
            testo += QStringLiteral(", ...");
            break;
        }
        testo += nome;
    }
    testo += u')';
    FontStampa corsivo = font;   // a remark: the print font in italics
    corsivo.corsivo = true;
    // Layer 1 limits the object to the first page. The remark stands between double quotes as a
    // fixed text, which works because ControllaTesto has kept double quotes out of the column
    // names.
    r << q("[Object]") << q(" ObjectID=1") << q(" ObjectName=ColonneEscluse") << q(" Identifier=")
      << (orizzontale ? q(" Rect=(12200,196700,239000,204100)") : q(" Rect=(12200,276700,158000,284100)"))
      << q(" FgColor=(0,0,0)") << q(" BkColor=(255,255,255)") << q(" Locked=FALSE") << q(" UserLocked=FALSE")
      << q(" Condition=") << q(" LinkID=5") << q(" LinkToID=0") << q(" LinkMode=32") << q(" LinkTest=0")
      << q(" LayerID=1") << q(" GroupID=0") << TestoFont(corsivo, false) << q(" bWYSIWYGDialog=TRUE")
      << q(" bPageWrap=FALSE") << q(" [Lines]") << q("  {")
      << q("  ,OptimSpaces=TRUE,Text=") + Virgolette + u'"' + testo + u'"' + Virgolette << q("  }");
}

// Adds the column's width to the running sum; true while the sum stays below the limit.
bool EntroIlLimite(qint64& somma, int larghezza, int limite)
{
    // The width is added even when the column does not fit, so once the limit is reached every
    // later column is left out, however narrow. In portrait, widths 80, 20 and 5 sum to 160000,
    // 200000 and 210000: only the first stays. A sum equal to the limit is already too much.
    somma += ValoreLarghezza(larghezza);
    return somma < limite;
}

} // namespace

QString LarghezzaColonnaLST(int larghezza)
{
    return larghezza < 3 ? q("20000") : QString::number(qint64(larghezza) * 2) + q("000");
}

QString TestoFontLST(const FontStampa& font) { return TestoFont(font, false); }
QString TestoFontTotaliLST(const FontStampa& font) { return TestoFont(font, true); }

QString FormattazioneCampoReportLSTAvanzato(const ColonnaStampa& colonna, const QString& tipo)
{
    // The totals line reads the "Totale." fields that CampiLSTAvanzata defines, so this prefix
    // must match the one used there.
    const QString n = tipo == Totali ? q("Totale.") + colonna.nome : colonna.nome;
    // The two-argument arg fills both places at once, so a column name that contains "%2" is not
    // altered.
    auto fstr = [&](const char* figura) { return QStringLiteral("Fstr$(%1,\"%2\",1)").arg(n, q(figura)); };
    // The column's grouping code comes before its kind: 1 forces two decimals, 2 shows no
    // decimals, and any other code keeps the form passed in.
    auto perRaggruppamento = [&](const QString& modo0) {
        switch (query::TipoRaggruppamento(colonna.codice)) {
        case 1: return fstr("---,---,---,--&.##");
        case 2: return fstr("---,---,---,---");
        default: return modo0;
        }
    };
    switch (colonna.tipo) {
    case FieldKind::Float:
        return perRaggruppamento(fstr("---,---,---,--&.######"));
    // The size of a decimal column is its number of decimals. Two, and any size outside 1 to 6,
    // get the two-decimal figure.
    case FieldKind::BCD:
        switch (colonna.dimensione) {
        case 1: return perRaggruppamento(fstr("---,---,---,--&.#"));
        case 3: return perRaggruppamento(fstr("---,---,---,--&.###"));
        case 4: return perRaggruppamento(fstr("---,---,---,--&.####"));
        case 5: return perRaggruppamento(fstr("---,---,---,--&.#####"));
        case 6: return perRaggruppamento(fstr("---,---,---,--&.######"));
        default: return perRaggruppamento(fstr("---,---,---,--&.##"));
        }
    case FieldKind::Integer:
    case FieldKind::SmallInt:
    case FieldKind::Currency:
        // Without a grouping code these kinds print the bare field, with no Fstr$ around it.
        return perRaggruppamento(n);
    default:
        return n;
    }
}

DefinizioneLST CreaFileLSTAvanzato(const DatiReportLST& dati, const OpzioniReportLST& opzioni)
{
    const std::vector<ColonnaStampa>& colonne = dati.colonne;
    // Hidden columns are checked as well, so a bad name stops the report even if it would not be
    // printed.
    for (const ColonnaStampa& c : colonne)
        ControllaTesto(c.nome, QStringLiteral("Il nome di colonna"), true);
    ControllaFont(opzioni.font);
    std::vector<int> griglia;
    // The grid's own order wins when it is given; otherwise the visible columns are taken in the
    // result's order.
    if (dati.colonneGriglia) {
        for (int i : *dati.colonneGriglia) {
            // Later loops index colonne with these positions unchecked, so a wrong one has to stop
            // here.
            if (i < 0 || size_t(i) >= colonne.size())
                throw Error(QStringLiteral("La colonna %1 della griglia non è una colonna del risultato").arg(i));
            griglia.push_back(i);
        }
    } else {
        for (size_t i = 0; i < colonne.size(); ++i)
            if (colonne[i].visibile)
                griglia.push_back(int(i));
    }

    const Pagina pagina = PaginaDi(opzioni.orizzontale);
    const QString font = TestoFontLST(opzioni.font);
    DefinizioneLST definizione;
    QStringList& r = definizione.righe;

    r << q("[List description]") << q("[Description]") << q(" Text=Report") << q(" FileVersion=3")
      << q(" Units=SCM-Units") << q(" TextQuote.Start=168") << q(" TextQuote.End=168")
      << q(" Created=08/09/1999, 08:59:15") << q(" CreatedByApp=FORMEDIT.EXE [1.00]")
      << q(" CreatedByDLL=CMBTL6.DLL [6.042]") << q(" LastModified=09/09/1999, 10:37:37")
      << q(" LastModifiedByApp=VEREZ.EXE []") << q(" LastModifiedByDLL=CMBTL6.DLL [6.042]");
    BloccoLayout(r, pagina.x, pagina.y, pagina.orientamento);
    r << q("[UserSection]");
    BloccoSomme(r, false);
    BloccoLivelli(r);

    r << q("[Object]") << q(" ObjectID=6") << q(" ObjectName=Elenco") << q(" Identifier=")
      << (opzioni.orizzontale ? q(" Rect=(11600,27400,269400,193600)") : q(" Rect=(11600,27400,193600,269400)"))
      << q(" FgColor=(0,0,0)") << q(" BkColor=(255,255,128)") << q(" Locked=FALSE") << q(" UserLocked=FALSE")
      << q(" Condition=") << q(" LinkID=4") << q(" LinkToID=0") << q(" LinkMode=32") << q(" LinkTest=-1948")
      << q(" LayerID=0") << q(" GroupID=0") << font << q(" bFooterOnBottom=FALSE") << q(" bFillBottom=FALSE")
      << q(" bTransparent=TRUE");
    r << q(" [ColumnsX]") << q("  {") << q("  bStripes=FALSE") << q("  StripesRaster=2")
      << q("  StripesRasterColor=(255,255,0)") << q("  bWrapAllowed=FALSE") << q("  }");

    // Detail lines.
    r << q(" [Columns]") << q("  {");
    // Has to be known before the totals line is written, which reads it for each column.
    for (const ColonnaStampa& c : colonne)
        if (c.visibile && query::ControlloSuTotali(c.codice))
            definizione.CiSonoTotali = true;
    qint64 somma = 0;
    QStringList escluse;   // visible columns left out for lack of width
    int visibili = 0;
    for (const ColonnaStampa& c : colonne) {
        if (!c.visibile)
            continue;
        // Counted before the width test, so the remark's "2 su 12" compares the columns left out
        // with all the visible ones.
        ++visibili;
        if (!EntroIlLimite(somma, c.larghezza, pagina.limite)) {
            escluse << c.nome;
            continue;
        }
        // Memo columns get Fit=1 only when extended memos are asked for; the rest of the line is
        // the same.
        const QString mezzo = opzioni.memoEstesi && ColonnaMemo(c.tipo)
            ? q(",Separator=TRUE,Fit=1,SepWidth=0,Expression=TRUE,Space=(1000,500,1000,500),bRTF=FALSE,Text=")
            : q(",Separator=TRUE,SepWidth=0,Expression=TRUE,Space=(1000,500,1000,500),bRTF=FALSE,Text=");
        r << q("  ,Width=") + LarghezzaColonnaLST(c.larghezza) + AllineamentoDi(c) + mezzo + Virgolette
                 + FormattazioneCampoReportLSTAvanzato(c, Dettagli) + Virgolette;
    }
    for (size_t i = 0; i < griglia.size(); ++i)
        r << RigaCornice(int(i));
    // Prints only for rows whose "TipoRiga" field is 'DETTAGLI', the value CampiLSTAvanzata gives
    // while there is a current row.
    r << q("  LFont=default") << q("  LCondition=TipoRiga='DETTAGLI'") << q("  IgnoreEmpty=1") << q("  }");

    // Totals line.
    if (!opzioni.vistaRecord) {
        const QString fontTotali = TestoFontTotaliLST(opzioni.font);
        const QString spazio = q(",Space=(1000,500,1000,500),bRTF=FALSE,Text=") + Virgolette;
        r << q(" [Columns1]") << q("  {");
        // Starting again from zero over the same columns leaves out the same ones as the detail
        // lines, so each total stands below its own column.
        somma = 0;
        for (const ColonnaStampa& c : colonne) {
            // Visibility is tested first because EntroIlLimite changes the sum: a hidden column
            // must not take up width.
            if (!c.visibile || !EntroIlLimite(somma, c.larghezza, pagina.limite))
                continue;
            QString riga = q("  ,Width=") + LarghezzaColonnaLST(c.larghezza) + AllineamentoDi(c)
                + q(",Separator=TRUE,SepWidth=0,Expression=TRUE,") + fontTotali + spazio;
            // A column without a total still prints a blank, which holds its place and keeps the
            // following totals aligned.
            if (definizione.CiSonoTotali && query::ControlloSuTotali(c.codice))
                riga += FormattazioneCampoReportLSTAvanzato(c, Totali) + Virgolette;
            else
                riga += q("\" \"") + Virgolette;
            r << riga;
        }
        for (size_t i = 0; i < griglia.size(); ++i)
            r << RigaCornice(int(i));
        // Matches the row kind CampiLSTAvanzata sets past the last row when there are totals.
        r << q("  LFont=default") << q("  LCondition=TipoRiga='TOTALI'") << q("  IgnoreEmpty=1") << q("  }");
    }

    // Column names.
    r << q(" [HeaderColumns]") << q("  {");
    // The names run in the order of griglia, and their widths are counted in that order.
    somma = 0;
    for (int i : griglia) {
        const ColonnaStampa& c = colonne[size_t(i)];
        if (!EntroIlLimite(somma, c.larghezza, pagina.limite))
            continue;
        // The name is a fixed text between double quotes, not a field, and it carries no alignment
        // even where the values are right-aligned.
        r << q("  ,Width=") + LarghezzaColonnaLST(c.larghezza)
                 + q(",Separator=TRUE,SepWidth=0,Expression=TRUE,Space=(1000,500,1000,500),bRTF=FALSE,Text=")
                 + Virgolette + u'"' + c.nome + u'"' + Virgolette;
    }
    // The frame's number is the position in griglia, so a hidden column leaves a gap in the
    // numbering.
    for (size_t i = 0; i < griglia.size(); ++i)
        if (colonne[size_t(griglia[i])].visibile)
            r << RigaCornice(int(i));
    r << q("  LFont=default") << q("  LCondition=") << q("  IgnoreEmpty=1") << q("  }");
    BloccoGruppi(r);

    // The number starts to the right of where the remark on excluded columns ends: 242500 against
    // 239000 in landscape, 161600 against 158000 in portrait.
    if (opzioni.numeraPagine)
        OggettoTesto(r, opzioni.orizzontale ? " Rect=(242500,196700,269400,204100)" : " Rect=(161600,276700,188500,284100)",
                     QStringLiteral("\"Pagina n\u00B0 \"+str$(Page(),2,0)"));
    // Titolo and Note are the variables from VariabiliLSTAvanzata, named without quotes so that
    // their contents are printed.
    OggettoTesto(r, " Rect=(12200,7900,194400,13400)", q("Titolo"));
    OggettoTesto(r, " Rect=(12200,17000,194400,25400)", q("Note"));
    if (!escluse.isEmpty())
        OggettoColonneEscluse(r, opzioni.orizzontale, escluse, visibili, opzioni.font);
    BloccoVariabiliUtente(r);
    return definizione;
}

QStringList CreaFileLSTStandard(const FontStampa& font)
{
    // The font's name is the only outside text in this definition, so it is the only check.
    ControllaFont(font);
    QStringList r;
    r << q("[List description]") << q("[Description]") << q(" Text=Stampa Query") << q(" FileVersion=3")
      << q(" Units=SCM-Units") << q(" TextQuote.Start=168") << q(" TextQuote.End=168")
      << q(" Created=20/09/1999, 15:48:25") << q(" CreatedByApp=FORMEDIT.EXE [1.00]")
      << q(" CreatedByDLL=CMBTL6.DLL [6.042]") << q(" CreatedByUser=ADMINISTRATOR on IXO6")
      << q(" LastModified=20/01/2000, 17:46:46") << q(" LastModifiedByApp=VOLTIX.EXE []")
      << q(" LastModifiedByDLL=CM32L6.DLL [6.042]") << q(" LastModifiedByUser=ADMINISTRATOR on IXO6");
    BloccoLayout(r, 210000, 296900, 1);
    r << q("[UserSection]");
    BloccoSomme(r, true);
    BloccoLivelli(r);
    r << q("[Object]") << q(" ObjectID=6") << q(" ObjectName=Elenco") << q(" Identifier=")
      << q(" Rect=(12000,6000,196700,276700)") << q(" FgColor=(255,255,255)") << q(" BkColor=(255,255,255)")
      << q(" Locked=FALSE") << q(" UserLocked=FALSE") << q(" Condition=") << q(" LinkID=14") << q(" LinkToID=0")
      << q(" LinkMode=32") << q(" LinkTest=-26860") << q(" LayerID=0") << q(" GroupID=0") << TestoFontLST(font)
      << q(" bFooterOnBottom=FALSE") << q(" bFillBottom=FALSE") << q(" bTransparent=TRUE");
    r << q(" [ColumnsX]") << q("  {") << q("  bStripes=FALSE") << q("  StripesRaster=1")
      << q("  StripesRasterColor=(192,192,192)") << q("  bWrapAllowed=FALSE") << q("  }");
    // The single column prints the field "Descrizione", so the data must supply one by that name.
    r << q(" [Columns]") << q("  {")
      << q("  ,Width=269000,Separator=TRUE,SepWidth=0,Expression=TRUE,Space=(1000,500,1000,500),bRTF=FALSE,Text=")
             + Virgolette + q("Descrizione") + Virgolette;
    for (int i = 0; i < 4; ++i)
        r << RigaCornice(i);
    // The condition is empty because this listing has no row kinds to tell apart.
    r << q("  LFont=default") << q("  LCondition=") << q("  IgnoreEmpty=1") << q("  }");
    BloccoGruppi(r);
    BloccoVariabiliUtente(r);
    return r;
}

} // namespace lp
