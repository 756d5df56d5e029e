/*
 * Turns the text of a list layout into a DefinizioneLista and then prepares its expressions.
 * leggiDefinizione() walks the lines once, remembering the current section, sub-section, object
 * and block, and moves each finished block into its list and each finished object into the
 * definition. Beside the values it keeps the raw lines and the line numbers they came from, so the
 * numbers stay valid only while those lines are not shifted. Conditions and texts are stored as
 * plain strings at first; analizzaEspressioni() must run afterwards to fill in their parsed form
 * and check the names they use.
 */
#include "engines/cm32l6/DefinizioneLista.h"

#include "platform/CodePage.h"

#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <map>

namespace cm32l6 {

namespace {

// The four numbers are two corners, left, top, right and bottom, not a position and a size:
// "(10,20,110,60)" gives right() 110 but width() 101, as QRect counts both edges. Text of any
// other form gives a null rectangle, which callers test for.
QRect leggiRiquadro(const QString& v)
{
    static const QRegularExpression re(QStringLiteral("^\\(\\s*(-?\\d+)\\s*,\\s*(-?\\d+)\\s*,\\s*(-?\\d+)\\s*,\\s*(-?\\d+)\\s*\\)$"));
    const auto m = re.match(v.trimmed());
    if (!m.hasMatch())
        return {};
    return QRect(QPoint(m.captured(1).toInt(), m.captured(2).toInt()), QPoint(m.captured(3).toInt(), m.captured(4).toInt()));
}

// Text that is not three numbers in parentheses gives black, so a caller cannot tell a bad colour
// from a black one.
QColor leggiColore(const QString& v)
{
    static const QRegularExpression re(QStringLiteral("^\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)$"));
    const auto m = re.match(v.trimmed());
    return m.hasMatch() ? QColor(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QColor(Qt::black);
}

bool vero(const QString& v) { return v.trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || v.trimmed() == QLatin1String("1"); }

// "key=value,key=value" of a cell or a frame line; a value may be quoted with the text quote or
// enclosed in (...) or {...}, with commas inside.
bool leggiAttributi(const QString& riga, QChar apertura, QChar chiusura, std::vector<std::pair<QString, QString>>* attributi)
{
    // Each turn of the loop reads one key up to "=" and then a value in one of three forms. With *
    // as the quote, ",Width=120,Text=*a,b*,Align=2" gives Width 120, Text a,b and Align 2; order
    // and repeated keys are kept.
    int i = 0;
    const int n = riga.size();
    while (i < n) {
        // Passes the comma that starts the line and the one each value stops at.
        while (i < n && riga.at(i) == QLatin1Char(','))
            ++i;
        if (i >= n || riga.mid(i).trimmed().isEmpty())
            break;
        const int uguale = riga.indexOf(QLatin1Char('='), i);
        if (uguale < 0)
            return true;   // a flag without value: ignored
        // The key as written (a space before it is kept for writing back); compared trimmed.
        const QString chiave = riga.mid(i, uguale - i);
        i = uguale + 1;
        QString valore;
        if (i < n && riga.at(i) == apertura) {
            // The search starts after the opening quote because both quotes may be the same
            // character. A missing closing quote is the one failure of this function; pairs read
            // before it stay in the list.
            const int fine = riga.indexOf(chiusura, i + 1);
            if (fine < 0)
                return false;
            // The text without its quotes; any other value as written, quotes included.
            valore = chiave.trimmed().compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0
                ? riga.mid(i + 1, fine - i - 1)
                : riga.mid(i, fine - i + 1);
            i = fine + 1;
        } else if (i < n && (riga.at(i) == QLatin1Char('(') || riga.at(i) == QLatin1Char('{'))) {
            // Round and curly brackets share one depth count, so in "{(0,0,0),12}" it goes 1, 2,
            // 1, 0 and the commas inside do not end the value. A value that is never closed runs
            // to the end of the line.
            int profondita = 0;
            const int inizio = i;
            for (; i < n; ++i) {
                const QChar c = riga.at(i);
                if (c == QLatin1Char('(') || c == QLatin1Char('{'))
                    ++profondita;
                else if ((c == QLatin1Char(')') || c == QLatin1Char('}')) && --profondita == 0) {
                    // Steps past the closing bracket so that the value includes it; leggiFont()
                    // and leggiRiquadro() expect the brackets.
                    ++i;
                    break;
                }
            }
            valore = riga.mid(inizio, i - inizio);
        } else {
            const int virgola = riga.indexOf(QLatin1Char(','), i);
            valore = riga.mid(i, virgola < 0 ? n - i : virgola - i);
            i = virgola < 0 ? n : virgola;
        }
        attributi->emplace_back(chiave, valore);
    }
    return true;
}

} // namespace

// Reads "{(r,g,b),size,...,name}". The word "default", a missing brace or too few parts give
// nothing, and each caller then decides which font stands in.
std::optional<FontLista> leggiFont(const QString& valore)
{
    QString v = valore.trimmed();
    if (v.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0 || !v.startsWith(QLatin1Char('{')) || !v.endsWith(QLatin1Char('}')))
        return std::nullopt;
    v = v.mid(1, v.size() - 2);
    const int chiusa = v.indexOf(QLatin1Char(')'));
    if (!v.startsWith(QLatin1Char('(')) || chiusa < 0)
        return std::nullopt;
    FontLista f;
    f.colore = leggiColore(v.left(chiusa + 1));
    // For "{(0,0,0),12,0,0,0,0,700,1,0,0,Arial}" part 1 is the size 12, part 6 the weight 700
    // (bold), part 7 the italic flag 1, and the last part the name Arial.
    const QStringList parti = v.mid(chiusa + 1).split(QLatin1Char(','));
    // parti[0] is empty (the comma after the colour), then size, height, ..., weight (6), italic,
    // underline, strike, ..., name (the last).
    if (parti.size() < 10)
        return std::nullopt;
    bool ok = false;
    // A size that is no number, or not between 0 and 500, leaves the size a new FontLista starts
    // with.
    const double punti = parti.value(1).toDouble(&ok);
    if (ok && punti > 0 && punti < 500)
        f.punti = punti;
    f.grassetto = parti.value(6).toInt() >= 600;
    f.corsivo = parti.value(7).toInt() != 0;
    f.sottolineato = parti.value(8).toInt() != 0;
    const QString nome = parti.back().trimmed();
    if (!nome.isEmpty())
        f.nome = nome;
    return f;
}

// Reads the whole definition in one pass. On failure it returns nothing and writes the reason to
// errore, which may be null; a definition needs a [Layout] with a valid xSize and at least one
// object, and a list needs its Rect.
std::optional<DefinizioneLista> leggiDefinizione(const QByteArray& byte, QString* errore)
{
    auto fallisci = [&](const QString& perche) -> std::optional<DefinizioneLista> {
        if (errore)
            *errore = perche;
        return std::nullopt;
    };
    DefinizioneLista d;
    const QString testo = lp::fromWin1252(byte);
    // "\r\n" comes first in the pattern, so that it counts as one line break and not two. The line
    // numbers stored from here on are indexes into d.righe, starting at 0.
    d.righe = testo.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    while (!d.righe.isEmpty() && d.righe.back().isEmpty())
        d.righe.removeLast();

    // These quotes apply until the [Description] section names others, so a cell or text line read
    // before that section is split with the defaults.
    QChar apertura(0xA8), chiusura(0xA8);
    bool layoutVisto = false, dimensioneVista = false;
    QString sezione;          // top level
    QString sottosezione;     // inside an object
    enum class Oggetto { Nessuno, Testo, Elenco } oggetto = Oggetto::Nessuno;
    OggettoTesto testoCorrente;
    OggettoElenco elencoCorrente;
    bool inBlocco = false;
    BloccoRighe blocco;
    std::vector<std::pair<QString, QString>> chiaviOggetto;

    // Ends the object being read at that line (the next section's, or past the last).
    auto chiudiOggetto = [&](int fine) {
        // Overwritten by each object that ends, so in the end it holds the line just after the
        // last one.
        if (oggetto != Oggetto::Nessuno)
            d.dopoOggetti = fine;
        // A text object gets an entry in righeTestiLetti and one in testi at the same index; its
        // line range includes the header and stops before fine. Only the first list object is
        // kept, later ones are dropped.
        if (oggetto == Oggetto::Testo) {
            d.righeTestiLetti.emplace_back(testoCorrente.rigaOggetto, fine);
            d.testi.push_back(std::move(testoCorrente));
        } else if (oggetto == Oggetto::Elenco && !d.elenco)
            d.elenco = std::move(elencoCorrente);
        // The objects may have been moved from, and the next one must not inherit names, fonts or
        // conditions, so both start afresh.
        oggetto = Oggetto::Nessuno;
        testoCorrente = OggettoTesto{};
        elencoCorrente = OggettoElenco{};
        chiaviOggetto.clear();
    };
    // Ends the open block, if there is one, and files it by its section name: header, footer, or
    // body for "Columns" with or without digits. It may be called at any point, as it does nothing
    // when no block is open.
    auto chiudiBlocco = [&] {
        if (!inBlocco)
            return;
        inBlocco = false;
        if (oggetto != Oggetto::Elenco)
            return;
        const QString& s = blocco.sezione;
        if (s.compare(QLatin1String("HeaderColumns"), Qt::CaseInsensitive) == 0)
            elencoCorrente.intestazione.push_back(std::move(blocco));
        else if (s.compare(QLatin1String("FooterColumns"), Qt::CaseInsensitive) == 0)
            elencoCorrente.piede.push_back(std::move(blocco));
        else if (QRegularExpression(QStringLiteral("^Columns\\d*$"), QRegularExpression::CaseInsensitiveOption).match(s).hasMatch())
            elencoCorrente.righe.push_back(std::move(blocco));
        // This also empties the section name, without which a later "{" opens no block.
        blocco = BloccoRighe{};
    };

    for (int numeroRiga = 0; numeroRiga < d.righe.size(); ++numeroRiga) {
        const QString& grezza = d.righe.at(numeroRiga);
        // Indentation carries meaning: "[Name]" at the start of a line opens a top-level section
        // and ends the current object, while an indented one is a sub-section of it.
        const bool rientrata = !grezza.isEmpty() && grezza.at(0).isSpace();
        const QString riga = grezza.trimmed();
        if (riga.isEmpty())
            continue;
        if (riga.startsWith(QLatin1Char('[')) && riga.endsWith(QLatin1Char(']'))) {
            const QString nome = riga.mid(1, riga.size() - 2).trimmed();
            // A new header ends an open block even without its "}". This has to come before
            // chiudiOggetto(), because a block is dropped once no list object is current.
            chiudiBlocco();
            if (!rientrata) {
                chiudiOggetto(numeroRiga);
                sezione = nome;
                sottosezione.clear();
                if (nome.compare(QLatin1String("Layout"), Qt::CaseInsensitive) == 0)
                    layoutVisto = true;
                else if (nome.compare(QLatin1String("Layer"), Qt::CaseInsensitive) == 0)
                    d.livelli.push_back(Livello{});
                else if (nome.compare(QLatin1String("Object"), Qt::CaseInsensitive) == 0) {
                    oggetto = Oggetto::Testo;   // until its sub-sections say it is a list
                    testoCorrente.rigaOggetto = numeroRiga;
                }
            } else {
                sottosezione = nome;
                if (oggetto != Oggetto::Nessuno && QRegularExpression(QStringLiteral("^(Columns\\d*|HeaderColumns|FooterColumns)$"),
                                                                     QRegularExpression::CaseInsensitiveOption)
                                                       .match(nome).hasMatch()) {
                    // Only the first column section finds a text object here; later ones see a
                    // list already and overwrite nothing.
                    if (oggetto == Oggetto::Testo) {
                        // A list object: what was read of it as text object goes over.
                        elencoCorrente.nome = testoCorrente.nome;
                        elencoCorrente.riquadro = testoCorrente.riquadro;
                        elencoCorrente.livello = testoCorrente.livello;
                        elencoCorrente.condizione = testoCorrente.condizione;
                        // Without a font of its own the list takes the base font as read so far,
                        // so DefFont counts only if [Layout] came earlier.
                        elencoCorrente.font = testoCorrente.font.value_or(d.fontBase);
                        elencoCorrente.rigaRect = testoCorrente.rigaRect;
                        oggetto = Oggetto::Elenco;
                    }
                    // The block is only prepared here; the "{" that follows opens it.
                    blocco = BloccoRighe{};
                    blocco.sezione = nome;
                }
            }
            continue;
        }
        if (riga == QLatin1String("{")) {
            // The names match only right after a column section, so the "{" of another
            // sub-section, such as [Lines], opens no block.
            if (!sottosezione.isEmpty() && !blocco.sezione.isEmpty() && blocco.sezione == sottosezione) {
                inBlocco = true;
                blocco.rigaApertura = numeroRiga;
            }
            continue;
        }
        if (riga == QLatin1String("}")) {
            chiudiBlocco();
            // With no sub-section current, the keys after "}" are read as the object's own again.
            sottosezione.clear();
            continue;
        }
        // Cell or text line of a block: ",Key=value,..."
        if (riga.startsWith(QLatin1Char(','))) {
            std::vector<std::pair<QString, QString>> a;
            if (!leggiAttributi(riga, apertura, chiusura, &a))
                return fallisci(QStringLiteral("testo non chiuso nella riga \"%1\"").arg(riga));
            if (inBlocco) {
                // The cell keeps both the attributes as written and the values taken from them.
                // Unknown keys stay in the attributes only.
                Cella c;
                c.riga = numeroRiga;
                c.attributi = a;
                for (const auto& [chiaveScritta, v] : a) {
                    const QString k = chiaveScritta.trimmed();
                    if (k.compare(QLatin1String("Width"), Qt::CaseInsensitive) == 0)
                        c.larghezza = std::max(0, v.toInt());
                    else if (k.compare(QLatin1String("Align"), Qt::CaseInsensitive) == 0)
                        c.allineamento = std::clamp(v.toInt(), 0, 2);
                    else if (k.compare(QLatin1String("Separator"), Qt::CaseInsensitive) == 0)
                        c.separatore = vero(v);
                    else if (k.compare(QLatin1String("Space"), Qt::CaseInsensitive) == 0) {
                        // Space uses the corner form for four separate margins: "(5,0,5,2)" comes
                        // back from the rectangle as 5, 0, 5, 2, the numbers as written.
                        const QRect r = leggiRiquadro(v);
                        if (!r.isNull())
                            c.spazio = {r.left(), r.top(), r.right(), r.bottom()};
                    } else if (k.compare(QLatin1String("Font"), Qt::CaseInsensitive) == 0)
                        c.font = leggiFont(v);
                    else if (k.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0)
                        c.testo.testo = v;
                }
                blocco.celle.push_back(std::move(c));
                // Grows together with celle, so an index gives a cell and its line.
                blocco.righeCelle.push_back(numeroRiga);
            } else if (oggetto == Oggetto::Testo && sottosezione.compare(QLatin1String("Lines"), Qt::CaseInsensitive) == 0) {
                TestoEspresso t;
                bool ottimizza = false;
                // The font belongs to the object, not to the line: the first readable one found on
                // its lines is used, provided the object has none yet.
                for (const auto& [chiaveScritta, v] : a) {
                    const QString k = chiaveScritta.trimmed();
                    if (k.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0)
                        t.testo = v;
                    else if (k.compare(QLatin1String("OptimSpaces"), Qt::CaseInsensitive) == 0)
                        ottimizza = vero(v);
                    else if (k.compare(QLatin1String("Font"), Qt::CaseInsensitive) == 0 && !testoCorrente.font)
                        testoCorrente.font = leggiFont(v);
                }
                // These four lists grow together, one entry per text line, and must keep the same
                // length and order. The attributes are moved last because the loop above still
                // reads them.
                testoCorrente.righe.push_back(std::move(t));
                testoCorrente.righeTesto.push_back(numeroRiga);
                testoCorrente.spaziOttimizzati.push_back(ottimizza);
                testoCorrente.attributiRighe.push_back(std::move(a));
            }
            continue;
        }
        const int uguale = riga.indexOf(QLatin1Char('='));
        if (uguale < 0)
            continue;   // not a key: kept, ignored
        // Only the first "=" divides the line, so "Condition=A=1" gives the key Condition and the
        // value "A=1".
        const QString chiave = riga.left(uguale).trimmed();
        const QString valore = riga.mid(uguale + 1);
        auto e = [&](const char* k) { return chiave.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
        if (inBlocco) {
            static const QRegularExpression cornice(QStringLiteral("^Frame(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
            const auto m = cornice.match(chiave);
            if (m.hasMatch()) {
                // Frame0 to Frame3 set the four entries of cornice and higher numbers are ignored.
                // A frame line without Show switches its entry off.
                const int i = m.captured(1).toInt();
                std::vector<std::pair<QString, QString>> a;
                leggiAttributi(valore, apertura, chiusura, &a);
                bool mostra = false;
                for (const auto& [k, v] : a)
                    if (k.trimmed().compare(QLatin1String("Show"), Qt::CaseInsensitive) == 0)
                        mostra = vero(v);
                if (i >= 0 && i < 4)
                    blocco.cornice[size_t(i)] = mostra;
            } else if (e("LCondition")) {
                blocco.condizione.testo = valore.trimmed();
            }
            continue;
        }
        if (sezione.compare(QLatin1String("Description"), Qt::CaseInsensitive) == 0) {
            // The quote is given as a character code from 1 to 255 and decoded as Windows-1252, so
            // 132 becomes U+201E and not the control character of that number. The reader and the
            // definition take the same value.
            if (e("TextQuote.Start") && valore.trimmed().toInt() > 0 && valore.trimmed().toInt() < 256)
                apertura = d.virgoletteApertura = QChar(lp::fromWin1252(QByteArray(1, char(valore.trimmed().toInt()))).at(0));
            else if (e("TextQuote.End") && valore.trimmed().toInt() > 0 && valore.trimmed().toInt() < 256)
                chiusura = d.virgoletteChiusura = QChar(lp::fromWin1252(QByteArray(1, char(valore.trimmed().toInt()))).at(0));
        } else if (sezione.compare(QLatin1String("Layout"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            // A size must be a whole number above 0. Only xSize counts for the check at the end;
            // without a usable ySize the height keeps its initial value. An orientation other than
            // 2 is taken as 1.
            const int n = valore.trimmed().toInt(&ok);
            if (e("xSize") && ok && n > 0)
                d.larghezza = n, dimensioneVista = true;
            else if (e("ySize") && ok && n > 0)
                d.altezza = n;
            else if (e("Orientation") && ok)
                d.orientamento = n == 2 ? 2 : 1;
            else if (e("DefFont"))
                if (auto f = leggiFont(valore))
                    d.fontBase = *f;
        } else if (sezione.compare(QLatin1String("Layer"), Qt::CaseInsensitive) == 0 && !d.livelli.empty()) {
            // The keys go to the layer added by the latest [Layer] header.
            Livello& l = d.livelli.back();
            if (e("Name"))
                l.nome = valore.trimmed();
            else if (e("Condition"))
                l.condizione.testo = valore.trimmed();
            else if (e("LayerID"))
                l.id = valore.trimmed().toInt();
        } else if (oggetto != Oggetto::Nessuno && sottosezione.isEmpty()) {
            OggettoTesto& o = testoCorrente;
            // Once an object is a list, Font is the one key still taken; its name, Rect, condition
            // and layer were copied when the first column section was met, so they must stand
            // before it.
            if (oggetto == Oggetto::Elenco) {
                if (e("Font"))
                    if (auto f = leggiFont(valore))
                        elencoCorrente.font = *f;
                continue;
            }
            if (e("ObjectName"))
                o.nome = valore.trimmed();
            else if (e("Rect"))
                o.riquadro = leggiRiquadro(valore), o.rigaRect = numeroRiga;
            else if (e("Condition"))
                o.condizione.testo = valore.trimmed();
            else if (e("LayerID"))
                o.livello = valore.trimmed().toInt();
            else if (e("FgColor"))
                o.colore = leggiColore(valore);
            else if (e("Font"))
                o.font = leggiFont(valore), o.rigaFont = numeroRiga;
        }
    }
    // The last object has no header after it to close it, so the end of the text does. The block
    // goes first, while its list is still current, and the line count serves as the line past the
    // end.
    chiudiBlocco();
    chiudiOggetto(int(d.righe.size()));
    if (!layoutVisto || !dimensioneVista)
        return fallisci(QStringLiteral("manca la sezione [Layout] con le dimensioni della pagina"));
    if (!d.elenco && d.testi.empty())
        return fallisci(QStringLiteral("la definizione non contiene oggetti"));
    // Text objects are let through without a Rect, a list is not.
    if (d.elenco && d.elenco->riquadro.isNull())
        return fallisci(QStringLiteral("l'elenco non ha posizione (Rect)"));
    return d;
}

// Parses the texts in place and asks esiste about each name they use. It stops at the first
// problem, so on false some expressions are already set and the others are not; errore may be
// null.
bool analizzaEspressioni(DefinizioneLista& d, const std::function<bool(const QString&)>& esiste, QString* errore)
{
    auto analizza = [&](TestoEspresso& t, const QString& dove) {
        QString perche;
        t.espressione = Espressione::analizza(t.testo, &perche);
        if (!t.espressione) {
            // A text longer than 80 characters is cut to 77 plus three dots, so the quoted part
            // never exceeds 80.
            if (errore)
                *errore = QStringLiteral("%1: %2 (\"%3\")").arg(dove, perche, t.testo.size() > 80 ? t.testo.left(77) + QStringLiteral("...") : t.testo);
            return false;
        }
        for (const QString& nome : t.espressione->nomi())
            if (!esiste(nome)) {
                if (errore)
                    *errore = QStringLiteral("%1: \"%2\" non è definito").arg(dove, nome);
                return false;
            }
        return true;
    };
    // Layers are checked first, then the text objects, then the list; this order decides which
    // problem gets reported.
    for (Livello& l : d.livelli)
        if (!analizza(l.condizione, QStringLiteral("livello %1").arg(l.nome)))
            return false;
    for (OggettoTesto& o : d.testi) {
        if (!analizza(o.condizione, o.nome))
            return false;
        for (TestoEspresso& r : o.righe)
            if (!analizza(r, o.nome))
                return false;
    }
    if (d.elenco) {
        if (!analizza(d.elenco->condizione, d.elenco->nome))
            return false;
        // The loop runs over pointers and references so that the parsed expressions land in the
        // definition itself and not in copies.
        for (auto* blocchi : {&d.elenco->righe, &d.elenco->intestazione, &d.elenco->piede})
            for (BloccoRighe& b : *blocchi) {
                if (!analizza(b.condizione, b.sezione))
                    return false;
                for (Cella& c : b.celle)
                    if (!analizza(c.testo, b.sezione))
                        return false;
            }
    }
    return true;
}

} // namespace cm32l6
