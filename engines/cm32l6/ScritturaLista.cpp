/*
 * Turns a definition back into the lines of its file. The lines as read are the base:
 * righeDefinizione notes by line number which are replaced, removed or followed by new ones, then
 * builds the result in one pass, so the numbers stay valid throughout and lines nobody edited come
 * out unchanged. New text objects are written in full from a fixed pattern. Texts are put between
 * the file's quotes without escaping, and testiScrivibili tells whether they can be written that
 * way.
 */
#include "engines/cm32l6/DefinizioneLista.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace cm32l6 {

namespace {

using Attributi = std::vector<std::pair<QString, QString>>;

bool eChiave(const QString& scritta, const char* nome)
{
    // Keys are compared without outer spaces and without regard to case, so a key written
    // differently in the file is still found and not added a second time.
    return scritta.trimmed().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
}

// Gives the key its value, or adds it after the key "dopo" (at the end when that is absent).
void imposta(Attributi& a, const char* chiave, const QString& valore, const char* dopo)
{
    // A key already there keeps its place and its spelling; only the value changes.
    for (auto& [k, v] : a)
        if (eChiave(k, chiave)) {
            v = valore;
            return;
        }
    auto dove = dopo ? std::find_if(a.begin(), a.end(), [&](const auto& x) { return eChiave(x.first, dopo); }) : a.end();
    // With Width and Text present, Align placed after Width gives Width, Align, Text.
    a.insert(dove == a.end() ? a.end() : dove + 1, {QLatin1String(chiave), valore});
}

bool ha(const Attributi& a, const char* chiave)
{
    return std::any_of(a.begin(), a.end(), [&](const auto& x) { return eChiave(x.first, chiave); });
}

// "  ,Key=value,..." with the text between the file's quotes.
QString rigaAttributi(const Attributi& a, const DefinizioneLista& d)
{
    // Each key has a comma before it, the first one too. Keys go out as they were read, and only
    // the value of Text gets quotes.
    QString riga = QStringLiteral("  ");
    for (const auto& [k, v] : a)
        riga += QLatin1Char(',') + k + QLatin1Char('=')
              + (eChiave(k, "Text") ? d.virgoletteApertura + v + d.virgoletteChiusura : v);
    return riga;
}

QString rettangolo(const QRect& r)
{
    // The last two numbers are the right and bottom coordinates, not a width and a height.
    return QStringLiteral(" Rect=(%1,%2,%3,%4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

QString valoreTesto(const Attributi& a)
{
    // Without a Text key the result is empty, so for the caller a line without one equals an empty
    // text.
    for (const auto& [k, v] : a)
        if (eChiave(k, "Text"))
            return v;
    return QString();
}

// The lines of a text object added since the file was read.
QStringList righeNuovoOggetto(const OggettoTesto& o, const DefinizioneLista& d, int collegamento)
{
    QStringList r;
    r << QStringLiteral("[Object]") << QStringLiteral(" ObjectID=1")
      << QStringLiteral(" ObjectName=") + (o.nome.isEmpty() ? QStringLiteral("Testo") : o.nome)
      << QStringLiteral(" Identifier=") << rettangolo(o.riquadro)
      << QStringLiteral(" FgColor=(%1,%2,%3)").arg(o.colore.red()).arg(o.colore.green()).arg(o.colore.blue())
      << QStringLiteral(" BkColor=(255,255,255)") << QStringLiteral(" Locked=FALSE") << QStringLiteral(" UserLocked=FALSE")
      << QStringLiteral(" Condition=") + o.condizione.testo << QStringLiteral(" LinkID=%1").arg(collegamento)
      << QStringLiteral(" LinkToID=0") << QStringLiteral(" LinkMode=32") << QStringLiteral(" LinkTest=0")
      << QStringLiteral(" LayerID=%1").arg(o.livello) << QStringLiteral(" GroupID=0");
    // The Font line is written only for an object with its own font.
    if (o.font)
        r << QStringLiteral(" Font=") + testoFont(*o.font);
    r << QStringLiteral(" bWYSIWYGDialog=TRUE") << QStringLiteral(" bPageWrap=FALSE") << QStringLiteral(" [Lines]")
      << QStringLiteral("  {");
    for (size_t k = 0; k < o.righe.size(); ++k) {
        // The flags may be fewer than the lines; a line without a flag counts as TRUE.
        Attributi a{{QStringLiteral("OptimSpaces"), k < o.spaziOttimizzati.size() && !o.spaziOttimizzati[k]
                                                        ? QStringLiteral("FALSE")
                                                        : QStringLiteral("TRUE")}};
        imposta(a, "Text", o.righe[k].testo, nullptr);
        r << rigaAttributi(a, d);
    }
    r << QStringLiteral("  }");
    return r;
}

bool stessoFont(const std::optional<FontLista>& a, const FontLista& b)
{
    // A font that could not be read is never equal, so its line gets rewritten. Only the parts
    // held in FontLista are compared.
    return a && a->nome == b.nome && a->punti == b.punti && a->grassetto == b.grassetto && a->corsivo == b.corsivo
        && a->sottolineato == b.sottolineato && a->colore == b.colore;
}

// The next free link number of the file's objects.
int primoCollegamentoLibero(const QStringList& righe)
{
    // Takes the highest number in use plus one: links 3 and 7 give 8, a file without links gives
    // 1. Gaps are not filled.
    static const QRegularExpression collegamento(QStringLiteral("^\\s*LinkID\\s*=\\s*(\\d+)\\s*$"), QRegularExpression::CaseInsensitiveOption);
    int massimo = 0;
    for (const QString& riga : righe)
        if (const auto m = collegamento.match(riga); m.hasMatch())
            massimo = std::max(massimo, m.captured(1).toInt());
    return massimo + 1;
}

} // namespace

QString testoFont(const FontLista& f)
{
    // A black bold Arial of 10 points gives {(0,0,0),10,-16,0,0,0,700,0,0,0,0,0,0,0,0,Arial}. The
    // name is filled in last, so a percent sign in it cannot be taken for one of the other
    // placeholders.
    return QStringLiteral("{(%1,%2,%3),%4,-16,0,0,0,%5,%6,%7,0,0,0,0,0,0,%8}")
        .arg(f.colore.red())
        .arg(f.colore.green())
        .arg(f.colore.blue())
        .arg(QString::number(f.punti))
        .arg(f.grassetto ? 700 : 400)
        .arg(f.corsivo ? 255 : 0)
        .arg(f.sottolineato ? 1 : 0)
        .arg(f.nome);
}

QStringList righeDefinizione(const DefinizioneLista& d)
{
    const QStringList& righe = d.righe;
    // Replacements and insertions by line.
    std::map<int, QStringList> sostituzioni;   // line -> its new lines (empty: removed)
    std::map<int, QStringList> inserimenti;    // after line -> new lines
    QStringList nuoviOggetti;                  // before line d.dopoOggetti
    QString sezione;
    for (int i = 0; i < righe.size(); ++i) {
        const QString t = righe.at(i).trimmed();
        // Only a bracket in the first column opens a section; an indented one such as " [Lines]"
        // belongs to the object around it.
        if (t.startsWith(QLatin1Char('[')) && !righe.at(i).startsWith(QLatin1Char(' ')))
            sezione = t;
        if (sezione.compare(QLatin1String("[Layout]"), Qt::CaseInsensitive) != 0)
            continue;
        const QString chiave = t.section(QLatin1Char('='), 0, 0);
        // The prefix is dropped for the comparison only: P1.xSize is recognised as xSize and
        // written back as P1.xSize.
        const QString base = chiave.startsWith(QLatin1String("P1.")) || chiave.startsWith(QLatin1String("P2.")) ? chiave.mid(3) : chiave;
        if (base == QLatin1String("xSize"))
            sostituzioni[i] = {QStringLiteral(" %1=%2").arg(chiave).arg(d.larghezza)};
        else if (base == QLatin1String("ySize"))
            sostituzioni[i] = {QStringLiteral(" %1=%2").arg(chiave).arg(d.altezza)};
        else if (base == QLatin1String("Orientation"))
            sostituzioni[i] = {QStringLiteral(" %1=%2").arg(chiave).arg(d.orientamento)};
    }

    // Text objects: those removed leave no line, those added go after the last object read.
    for (const auto& [prima, dopo] : d.righeTestiLetti) {
        // An object read from the file is still there if some text carries its first line number.
        // Otherwise its lines, from prima up to but not including dopo, are each replaced by
        // nothing.
        const bool tenuto = std::any_of(d.testi.begin(), d.testi.end(), [&](const OggettoTesto& o) { return o.rigaOggetto == prima; });
        if (!tenuto)
            for (int i = prima; i < dopo && i < righe.size(); ++i)
                sostituzioni[i] = QStringList();
    }
    // Counted over the lines as read, so the links of objects removed meanwhile are not given out
    // again. Each new object then takes the next number.
    int collegamento = primoCollegamentoLibero(righe);
    for (const OggettoTesto& o : d.testi) {
        // A negative line marks an object that was not read from the file: it has no lines to
        // replace and is written whole.
        if (o.rigaOggetto < 0) {
            nuoviOggetti << righeNuovoOggetto(o, d, collegamento++);
            continue;
        }
        if (o.rigaRect >= 0)
            sostituzioni[o.rigaRect] = {rettangolo(o.riquadro)};
        // Only lines of text that have a place in the file are handled, and the shorter of the two
        // lists sets the limit.
        for (size_t k = 0; k < o.righeTesto.size() && k < o.righe.size(); ++k) {
            Attributi a = k < o.attributiRighe.size() ? o.attributiRighe[k] : Attributi{};
            // A line whose text is as read stays as written.
            if (valoreTesto(a) == o.righe[k].testo)
                continue;
            imposta(a, "Text", o.righe[k].testo, nullptr);
            sostituzioni[o.righeTesto[k]] = {rigaAttributi(a, d)};
        }
        // An object's own font replaces its Font line. If it had none, the new line goes right
        // after its Rect line, which may itself be replaced: the two are kept in separate maps.
        if (o.font) {
            const QString riga = QStringLiteral(" Font=") + testoFont(*o.font);
            if (o.rigaFont >= 0) {
                // A font as read keeps its line (with what this library does not read of it).
                const QString letta = righe.at(o.rigaFont);
                if (!stessoFont(leggiFont(letta.mid(letta.indexOf(QLatin1Char('=')) + 1)), *o.font))
                    sostituzioni[o.rigaFont] = {riga};
            }
            else if (o.rigaRect >= 0)
                inserimenti[o.rigaRect].append(riga);
        }
    }

    if (d.elenco) {
        if (d.elenco->rigaRect >= 0)
            sostituzioni[d.elenco->rigaRect] = {rettangolo(d.elenco->riquadro)};
        for (const auto* blocchi : {&d.elenco->righe, &d.elenco->intestazione, &d.elenco->piede})
            for (const BloccoRighe& b : *blocchi) {
                // The lines of the cells as read, those of cells removed since included.
                std::vector<int> posti = b.righeCelle;
                // The order of the numbers is not relied on: the lowest must come first, because
                // the new lines all go there.
                std::sort(posti.begin(), posti.end());
                QStringList nuove;
                for (const Cella& c : b.celle) {
                    // Starting from the attributes as read carries along the keys that are not set
                    // here. The work is done on a copy, so the definition itself is not changed.
                    Attributi a = c.attributi;
                    imposta(a, "Width", QString::number(c.larghezza), nullptr);
                    // A cell with alignment 0 and no Align key gets none, but an existing key has
                    // to be overwritten, or an old value would remain.
                    if (c.allineamento != 0 || ha(a, "Align"))
                        imposta(a, "Align", QString::number(c.allineamento), "Width");
                    imposta(a, "Text", c.testo.testo, nullptr);
                    nuove << rigaAttributi(a, d);
                }
                if (!posti.empty()) {
                    // The block's cell lines are one run: the new ones take its place.
                    sostituzioni[posti.front()] = nuove;
                    for (size_t k = 1; k < posti.size(); ++k)
                        sostituzioni[posti[k]] = QStringList();
                } else if (b.rigaApertura >= 0) {
                    // A block read without cells has no line to replace, so its cells follow its
                    // opening line.
                    inserimenti[b.rigaApertura].append(nuove);
                }
            }
    }

    QStringList fuori;
    // A position that is missing or out of range becomes the end of the file.
    const int dopoOggetti = d.dopoOggetti >= 0 && d.dopoOggetti <= righe.size() ? d.dopoOggetti : int(righe.size());
    for (int i = 0; i < righe.size(); ++i) {
        // Checked before the line itself is handled, so the new objects are written even if that
        // line is replaced or removed.
        if (i == dopoOggetti)
            fuori << nuoviOggetti;
        // A replacement by an empty list adds nothing, and this is how a line is removed.
        if (auto it = sostituzioni.find(i); it != sostituzioni.end())
            fuori << it->second;
        else
            fuori << righe.at(i);
        // Looked up apart from the replacement, so a Rect line can be rewritten and also get a
        // Font line after it.
        if (auto it = inserimenti.find(i); it != inserimenti.end())
            fuori << it->second;
    }
    // The loop stops before this position when it equals the number of lines, so the new objects
    // are added here.
    if (dopoOggetti >= righe.size())
        fuori << nuoviOggetti;
    return fuori;
}

bool testiScrivibili(const DefinizioneLista& d, QString* errore)
{
    auto controlla = [&](const QString& testo) {
        // A line break would split the entry over two lines, and the closing quote would end the
        // text early. In a file that closes with a double quote, "Nuovo testo" with its own double
        // quotes is refused and 'Nuovo testo' passes, which is the form costanteTesto chooses
        // there.
        const bool aCapo = testo.contains(QLatin1Char('\r')) || testo.contains(QLatin1Char('\n'));
        if (!aCapo && !testo.contains(d.virgoletteChiusura))
            return true;
        // The message is optional: with a null pointer only the result tells of the failure.
        if (errore)
            *errore = aCapo ? QStringLiteral("il testo \"%1\" va a capo: un testo del report sta su una riga").arg(testo)
                            : QStringLiteral("il testo \"%1\" contiene il carattere %2, che in questo report chiude i testi")
                                  .arg(testo, QString(d.virgoletteChiusura));
        return false;
    };
    // The check stops at the first text that fails, so the message is about that one; texts come
    // before the cells of the list.
    for (const OggettoTesto& o : d.testi)
        for (const TestoEspresso& r : o.righe)
            if (!controlla(r.testo))
                return false;
    if (d.elenco)
        for (const auto* blocchi : {&d.elenco->righe, &d.elenco->intestazione, &d.elenco->piede})
            for (const BloccoRighe& b : *blocchi)
                for (const Cella& c : b.celle)
                    if (!controlla(c.testo.testo))
                        return false;
    return true;
}

} // namespace cm32l6
