/*
 * Turns the text of an expression into a tree of nodes and computes its value on request. analizza
 * runs a recursive descent reader with one method per level of precedence, then piega replaces the
 * constant parts by their value. What is left is evaluated by valuta, funzione and binario, which
 * call one another down the tree and take names and page from the caller's context. Reading errors
 * are thrown inside the reader and leave analizza as a null pointer and a message. In evaluation
 * an unknown name gives an empty text, and a division by zero gives 0.
 */
#include "engines/cm32l6/Espressione.h"

#include "engines/cm32l6/FormatoNumero.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cm32l6 {

// One node of the tree, which owns its children. costante has a meaning only for Costante, and
// nome only for Nome, Funzione and Binario; operands and arguments are kept in figli in the order
// they were written.
struct Espressione::Nodo {
    enum class Tipo { Costante, Nome, Funzione, Meno, Non, Binario };
    Tipo tipo = Tipo::Costante;
    Valore costante;
    QString nome;         // name or function (lower case), or operator
    std::vector<std::unique_ptr<Nodo>> figli;
    int profondita = 1;   // levels from this node down to its deepest leaf
};

namespace {

using Nodo = Espressione::Nodo;

// Expressions are read, evaluated and released by recursion: nesting deeper than this (a
// definition's real texts stay far below it) is refused, so no text can exhaust the stack.
constexpr int ProfonditaMassima = 256;

// A function name with the least and the greatest number of arguments it accepts.
struct Funzione {
    const char* nome;
    int minimo;
    int massimo;
};
// Names are in lower case because primario lowers the written name before comparing. The limits
// are checked while reading, and funzione relies on them when it takes its arguments by index. A
// new entry also needs its branch in funzione.
const Funzione Funzioni[] = {
    {"page", 0, 0},  {"str$", 1, 3},   {"fstr$", 2, 3},  {"upper$", 1, 1},  {"lower$", 1, 1},
    {"left$", 2, 2}, {"right$", 2, 2}, {"mid$", 2, 3},   {"len", 1, 1},     {"ltrim$", 1, 1},
    {"rtrim$", 1, 1}, {"alltrim$", 1, 1}, {"val", 1, 1}, {"cond", 2, 3},
};

// Reads the text from left to right with m_i as its cursor. From the loosest to the tightest, the
// levels are or, and, not, comparison, sum, product, sign and primary; each calls the next one for
// its operands.
class Analizzatore {
public:
    // Both arguments are kept by reference and must outlive the reader. The names are added to the
    // caller's list while reading.
    Analizzatore(const QString& t, QStringList& nomi) : m_t(t), m_nomi(nomi) {}

    // The whole text must be one expression: "1 + 2 3" stops after the 2 and is refused with "3"
    // as the unexpected part. Trailing blanks are accepted.
    std::unique_ptr<Nodo> tutto()
    {
        auto n = oppure();
        spazi();
        if (m_i < m_t.size())
            fallisci(QStringLiteral("carattere inatteso \"%1\"").arg(m_t.mid(m_i, 10)));
        return n;
    }
    // The reason for the failure. The thrown object is empty, so this is where the caller finds
    // the message.
    QString errore;

private:
    struct Fallimento {};
    [[noreturn]] void fallisci(const QString& perche)
    {
        errore = perche;
        throw Fallimento{};
    }
    [[noreturn]] void troppoAnnidata()
    {
        fallisci(QStringLiteral("espressione annidata oltre %1 livelli").arg(ProfonditaMassima));
    }
    // One level of the reader's own recursion (parentheses, arguments, "not", signs).
    class Livello {
    public:
        // Counts the levels now open and gives each back when its scope ends. It is needed besides
        // the depth of the nodes because parentheses leave no node: "((1))" opens three levels but
        // builds a tree of depth one.
        explicit Livello(Analizzatore& a) : m_a(a)
        {
            if (++m_a.m_livelli > ProfonditaMassima)
                m_a.troppoAnnidata();
        }
        ~Livello() { --m_a.m_livelli; }
        Livello(const Livello&) = delete;
        Livello& operator=(const Livello&) = delete;

    private:
        Analizzatore& m_a;
    };
    // The node with its children's depth; refused past the limit (a long chain of "+" is as
    // deep as its terms are many).
    std::unique_ptr<Nodo> conFigli(std::unique_ptr<Nodo> n)
    {
        // In "1+2+3" the inner sum has depth 2 and the outer one 3, so a chain of 257 terms goes
        // past the limit even though the reader handled it in a loop.
        for (const auto& f : n->figli)
            n->profondita = std::max(n->profondita, f->profondita + 1);
        if (n->profondita > ProfonditaMassima)
            troppoAnnidata();
        return n;
    }
    void spazi()
    {
        while (m_i < m_t.size() && m_t.at(m_i).isSpace())
            ++m_i;
    }
    // Consumes s if it comes next, after skipping blanks; the blanks stay skipped even when it
    // does not match. It compares only the beginning, so "<" also matches the start of "<=" and
    // callers must try the longer symbol first.
    bool simbolo(const char* s)
    {
        spazi();
        const QLatin1String l(s);
        if (m_t.mid(m_i, l.size()) == l) {
            m_i += int(l.size());
            return true;
        }
        return false;
    }
    static bool carattereNome(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('$') || c == QLatin1Char('@'); }
    // Like simbolo, but for words: letter case is ignored and the word must end there.
    bool parola(const char* p)
    {
        spazi();
        const QLatin1String l(p);
        // Without the check on the next character a name such as "order" would be read as "or".
        // Since "." belongs to names, "a.or.b" is a single name, and ".or." needs a blank or
        // another separator around it.
        if (m_t.mid(m_i, l.size()).compare(l, Qt::CaseInsensitive) == 0
            && (m_i + int(l.size()) >= m_t.size() || !carattereNome(m_t.at(m_i + int(l.size()))))) {
            m_i += int(l.size());
            return true;
        }
        return false;
    }
    std::unique_ptr<Nodo> binario(QString op, std::unique_ptr<Nodo> a, std::unique_ptr<Nodo> b)
    {
        auto n = std::make_unique<Nodo>();
        n->tipo = Nodo::Tipo::Binario;
        n->nome = std::move(op);
        n->figli.push_back(std::move(a));
        n->figli.push_back(std::move(b));
        return conFigli(std::move(n));
    }
    std::unique_ptr<Nodo> oppure()
    {
        // Parentheses and arguments come back into the reader through this method, so counting
        // here covers both.
        const Livello livello(*this);
        auto a = e();
        // Each turn makes the tree so far the left operand, so equal operators group from the
        // left. The levels of "and", sum and product work the same way.
        while (parola("or") || simbolo("||") || parola(".or."))
            a = binario(QStringLiteral("or"), std::move(a), e());
        return a;
    }
    std::unique_ptr<Nodo> e()
    {
        auto a = non();
        while (parola("and") || simbolo("&&") || parola(".and."))
            a = binario(QStringLiteral("and"), std::move(a), non());
        return a;
    }
    std::unique_ptr<Nodo> non()
    {
        // A "!" followed by "=" is left for confronto to read as "!=". The final ++m_i is never
        // zero: it is there only to consume the sign once the other tests have passed.
        if (parola("not") || (spazi(), m_i < m_t.size() && m_t.at(m_i) == QLatin1Char('!')
                              && (m_i + 1 >= m_t.size() || m_t.at(m_i + 1) != QLatin1Char('=')) && ++m_i)) {
            const Livello livello(*this);
            auto n = std::make_unique<Nodo>();
            n->tipo = Nodo::Tipo::Non;
            // The operand is read at this same level, so "not not a" is accepted and "not a = b"
            // negates the whole comparison.
            n->figli.push_back(non());
            return conFigli(std::move(n));
        }
        return confronto();
    }
    std::unique_ptr<Nodo> confronto()
    {
        auto a = somma();
        // The two-character operators come first: with "<" ahead of "<=", the "=" would be left
        // over and refused as the start of an operand.
        static const char* const Operatori[] = {"<>", "!=", "<=", ">=", "==", "=", "<", ">"};
        for (const char* op : Operatori)
            if (simbolo(op)) {
                // Each comparison is stored under one spelling, because the evaluator knows only
                // "=" and "<>".
                QString o = QLatin1String(op);
                if (o == QLatin1String("!="))
                    o = QStringLiteral("<>");
                if (o == QLatin1String("=="))
                    o = QStringLiteral("=");
                // Comparisons do not chain: after "a < b" a second "<" is not read here and ends
                // as an error.
                return binario(o, std::move(a), somma());
            }
        return a;
    }
    std::unique_ptr<Nodo> somma()
    {
        // The loop groups from the left, so 10 - 3 - 2 is (10 - 3) - 2 = 5.
        auto a = prodotto();
        for (;;) {
            if (simbolo("+"))
                a = binario(QStringLiteral("+"), std::move(a), prodotto());
            else if (simbolo("-"))
                a = binario(QStringLiteral("-"), std::move(a), prodotto());
            else
                return a;
        }
    }
    std::unique_ptr<Nodo> prodotto()
    {
        auto a = unario();
        for (;;) {
            if (simbolo("*"))
                a = binario(QStringLiteral("*"), std::move(a), unario());
            else if (simbolo("/"))
                a = binario(QStringLiteral("/"), std::move(a), unario());
            else
                return a;
        }
    }
    // A minus applies to the operand right after it, before any product: -a * b is (-a) * b. A
    // plus sign is consumed and leaves no node.
    std::unique_ptr<Nodo> unario()
    {
        if (simbolo("-")) {
            const Livello livello(*this);
            auto n = std::make_unique<Nodo>();
            n->tipo = Nodo::Tipo::Meno;
            n->figli.push_back(unario());
            return conFigli(std::move(n));
        }
        simbolo("+");
        return primario();
    }
    // Reads a text, a number, a parenthesis, a function call or a name, told apart by the first
    // character. A new node starts as a constant, so those branches only fill in the value.
    std::unique_ptr<Nodo> primario()
    {
        spazi();
        if (m_i >= m_t.size())
            fallisci(QStringLiteral("espressione incompleta"));
        const QChar c = m_t.at(m_i);
        auto n = std::make_unique<Nodo>();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // The text ends at the next quote of the same kind and there is no escape, so a text
            // with an apostrophe in it must be written between double quotes.
            const int fine = m_t.indexOf(c, m_i + 1);
            if (fine < 0)
                fallisci(QStringLiteral("testo non chiuso"));
            n->costante = Valore::daTesto(m_t.mid(m_i + 1, fine - m_i - 1));
            m_i = fine + 1;
            return n;
        }
        if (c.isDigit() || (c == QLatin1Char('.') && m_i + 1 < m_t.size() && m_t.at(m_i + 1).isDigit())) {
            int j = m_i;
            // Takes all digits and points together, so "1.2.3" is refused as one bad number
            // instead of being split.
            while (j < m_t.size() && (m_t.at(j).isDigit() || m_t.at(j) == QLatin1Char('.')))
                ++j;
            bool ok = false;
            const double v = m_t.mid(m_i, j - m_i).toDouble(&ok);
            if (!ok)
                fallisci(QStringLiteral("numero non valido \"%1\"").arg(m_t.mid(m_i, j - m_i)));
            n->costante = Valore::daNumero(v);
            m_i = j;
            return n;
        }
        if (c == QLatin1Char('(')) {
            ++m_i;
            auto dentro = oppure();
            if (!simbolo(")"))
                fallisci(QStringLiteral("manca \")\""));
            return dentro;
        }
        if (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@')) {
            int j = m_i;
            while (j < m_t.size() && carattereNome(m_t.at(j)))
                ++j;
            const QString nome = m_t.mid(m_i, j - m_i);
            m_i = j;
            spazi();
            // An opening parenthesis, even after blanks, makes the name a function. Without it
            // "page" is an ordinary name looked up in the context.
            if (m_i < m_t.size() && m_t.at(m_i) == QLatin1Char('(')) {
                ++m_i;
                const QString f = nome.toLower();
                const Funzione* trovata = nullptr;
                for (const Funzione& x : Funzioni)
                    if (f == QLatin1String(x.nome))
                        trovata = &x;
                if (!trovata)
                    fallisci(QStringLiteral("funzione sconosciuta \"%1\"").arg(nome));
                n->tipo = Nodo::Tipo::Funzione;
                n->nome = f;
                if (!simbolo(")")) {
                    do
                        n->figli.push_back(oppure());
                    while (simbolo(","));
                    if (!simbolo(")"))
                        fallisci(QStringLiteral("manca \")\" dopo gli argomenti di %1").arg(nome));
                }
                const int quanti = int(n->figli.size());
                // Checked here once, so evaluation never meets a call with missing arguments.
                if (quanti < trovata->minimo || quanti > trovata->massimo)
                    fallisci(QStringLiteral("numero di argomenti errato per %1").arg(nome));
                return conFigli(std::move(n));
            }
            if (nome.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
                n->costante = Valore::daBooleano(true);
                return n;
            }
            if (nome.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                n->costante = Valore::daBooleano(false);
                return n;
            }
            n->tipo = Nodo::Tipo::Nome;
            // The node holds the name in lower case, as ContestoEspressione::valore expects. The
            // list keeps the first spelling written, once for each name whatever its case.
            n->nome = nome.toLower();
            if (!m_nomi.contains(nome, Qt::CaseInsensitive))
                m_nomi << nome;
            return n;
        }
        fallisci(QStringLiteral("carattere inatteso \"%1\"").arg(c));
    }

    const QString& m_t;
    QStringList& m_nomi;
    int m_i = 0;
    int m_livelli = 0;
};

// Whatever is not a text counts as a number, dates included.
bool numerico(const Valore& v) { return v.tipo != TipoValore::Testo; }

// Never fails: a value without content and a text that cannot be read as a number both give 0.
double comeNumero(const Valore& v)
{
    if (v.tipo != TipoValore::Testo)
        return v.vuoto ? 0 : v.numero;
    double n = 0;
    return leggiNumero(v.testo, &n) ? n : 0;
}

// Declared ahead because funzione and binario evaluate their children through it.
Valore valuta(const Nodo& n, const ContestoEspressione& c);

Valore funzione(const Nodo& n, const ContestoEspressione& c)
{
    std::vector<Valore> a;
    a.reserve(n.figli.size());
    // Handled before the arguments are evaluated, so only the chosen branch is computed. Without a
    // third argument a false condition gives an empty text.
    if (n.nome == QLatin1String("cond")) {
        const bool si = valuta(*n.figli[0], c).comeBooleano();
        if (si)
            return valuta(*n.figli[1], c);
        return n.figli.size() > 2 ? valuta(*n.figli[2], c) : Valore::daTesto(QString());
    }
    for (const auto& f : n.figli)
        a.push_back(valuta(*f, c));
    const QString& f = n.nome;
    // Argument i rounded to the nearest integer, so 2.6 becomes 3, or the default when it was not
    // given.
    auto intero = [&](size_t i, int difetto) { return i < a.size() ? int(std::lround(comeNumero(a[i]))) : difetto; };
    if (f == QLatin1String("page"))
        return Valore::daNumero(c.pagina());
    // A number with no content (a NULL of the data) formats as nothing; a number given as a
    // decimal text keeps every digit it was given.
    const bool numeroVuoto = !a.empty() && a[0].tipo == TipoValore::Numero && a[0].vuoto;
    if (f == QLatin1String("str$"))
        return Valore::daTesto(numeroVuoto ? QString() : formatoStr(comeNumero(a[0]), intero(1, 0), intero(2, 0)));
    if (f == QLatin1String("fstr$")) {
        if (numeroVuoto)
            return Valore::daTesto(QString());
        QString cifre;
        // A number that still carries its decimal text is formatted from those digits, avoiding
        // the rounding of a double.
        if (a[0].tipo == TipoValore::Numero && leggiDecimale(a[0].testo, &cifre))
            return Valore::daTesto(formatoFstrEsatto(cifre, a[1].comeTesto(), intero(2, 0)));
        return Valore::daTesto(formatoFstr(comeNumero(a[0]), a[1].comeTesto(), intero(2, 0)));
    }
    if (f == QLatin1String("upper$"))
        return Valore::daTesto(a[0].comeTesto().toUpper());
    if (f == QLatin1String("lower$"))
        return Valore::daTesto(a[0].comeTesto().toLower());
    // The limit at 0 is needed because QString::left and right return the whole text for a
    // negative count.
    if (f == QLatin1String("left$"))
        return Valore::daTesto(a[0].comeTesto().left(std::max(0, intero(1, 0))));
    if (f == QLatin1String("right$"))
        return Valore::daTesto(a[0].comeTesto().right(std::max(0, intero(1, 0))));
    // Positions start from 1: Mid$("ABCDE", 2, 3) becomes mid(1, 3) and gives "BCD". A start below
    // 1 counts as 1, and without a length the -1 takes everything to the end.
    if (f == QLatin1String("mid$"))
        return Valore::daTesto(a[0].comeTesto().mid(std::max(0, intero(1, 1) - 1), a.size() > 2 ? std::max(0, intero(2, 0)) : -1));
    if (f == QLatin1String("len"))
        return Valore::daNumero(a[0].comeTesto().size());
    if (f == QLatin1String("ltrim$")) {
        QString t = a[0].comeTesto();
        int i = 0;
        while (i < t.size() && t.at(i).isSpace())
            ++i;
        return Valore::daTesto(t.mid(i));
    }
    if (f == QLatin1String("rtrim$")) {
        QString t = a[0].comeTesto();
        while (!t.isEmpty() && t.back().isSpace())
            t.chop(1);
        return Valore::daTesto(t);
    }
    if (f == QLatin1String("alltrim$"))
        return Valore::daTesto(a[0].comeTesto().trimmed());
    if (f == QLatin1String("val"))
        return Valore::daNumero(comeNumero(a[0]));
    // Reached only by a name listed in Funzioni that has no branch above.
    return Valore::daTesto(QString());
}

Valore binario(const Nodo& n, const ContestoEspressione& c)
{
    const QString& op = n.nome;
    // The right operand is evaluated only when the left one has not already decided the result;
    // the same holds for "or".
    if (op == QLatin1String("and"))
        return Valore::daBooleano(valuta(*n.figli[0], c).comeBooleano() && valuta(*n.figli[1], c).comeBooleano());
    if (op == QLatin1String("or"))
        return Valore::daBooleano(valuta(*n.figli[0], c).comeBooleano() || valuta(*n.figli[1], c).comeBooleano());
    const Valore a = valuta(*n.figli[0], c);
    const Valore b = valuta(*n.figli[1], c);
    // One text among the operands is enough to make "+" a join and a comparison textual. The other
    // arithmetic operators convert texts to numbers.
    const bool numeri = numerico(a) && numerico(b);
    if (op == QLatin1String("+")) {
        if (!numeri)
            return Valore::daTesto(a.comeTesto() + b.comeTesto());
        Valore r = Valore::daNumero(comeNumero(a) + comeNumero(b));
        // A date plus a number stays a date, while a subtraction always gives a plain number.
        if (a.tipo == TipoValore::Data || b.tipo == TipoValore::Data)
            r.tipo = TipoValore::Data;
        return r;
    }
    if (op == QLatin1String("-"))
        return Valore::daNumero(comeNumero(a) - comeNumero(b));
    if (op == QLatin1String("*"))
        return Valore::daNumero(comeNumero(a) * comeNumero(b));
    if (op == QLatin1String("/")) {
        // A zero divisor gives 0 instead of an infinity; a divisor that is not a readable number
        // counts as zero too.
        const double d = comeNumero(b);
        return Valore::daNumero(d == 0 ? 0 : comeNumero(a) / d);
    }
    int confronto = 0;
    if (numeri) {
        const double x = comeNumero(a), y = comeNumero(b);
        confronto = x < y ? -1 : x > y ? 1 : 0;
    } else {
        // Texts are compared character by character and with letter case, so "10" comes before
        // "9".
        confronto = a.comeTesto().compare(b.comeTesto());
    }
    if (op == QLatin1String("="))
        return Valore::daBooleano(confronto == 0);
    if (op == QLatin1String("<>"))
        return Valore::daBooleano(confronto != 0);
    if (op == QLatin1String("<"))
        return Valore::daBooleano(confronto < 0);
    if (op == QLatin1String(">"))
        return Valore::daBooleano(confronto > 0);
    if (op == QLatin1String("<="))
        return Valore::daBooleano(confronto <= 0);
    return Valore::daBooleano(confronto >= 0);
}

Valore valuta(const Nodo& n, const ContestoEspressione& c)
{
    switch (n.tipo) {
    case Nodo::Tipo::Costante: return n.costante;
    case Nodo::Tipo::Nome: return c.valore(n.nome).value_or(Valore::daTesto(QString()));
    case Nodo::Tipo::Funzione: return funzione(n, c);
    case Nodo::Tipo::Meno: return Valore::daNumero(-comeNumero(valuta(*n.figli[0], c)));
    case Nodo::Tipo::Non: return Valore::daBooleano(!valuta(*n.figli[0], c).comeBooleano());
    case Nodo::Tipo::Binario: return binario(n, c);
    }
    return Valore::daTesto(QString());
}

// The names of nothing, for the parts of an expression that name nothing.
class SenzaNomi : public ContestoEspressione {
public:
    // piega evaluates only nodes whose children are all constants and leaves page out, so these
    // two answers never reach a result.
    std::optional<Valore> valore(const QString&) const override { return std::nullopt; }
    int pagina() const override { return 1; }
};

// A part that names no variable or field and asks no Page() has one value whatever the row or
// the page: it becomes that value once, when the expression is read.
void piega(std::unique_ptr<Nodo>& n)
{
    if (n->tipo == Nodo::Tipo::Costante || n->tipo == Nodo::Tipo::Nome)
        return;
    bool costanti = true;
    // Children are folded first, so a constant part inside a larger one shrinks too: in "2 * 3 +
    // a" the product becomes 6 and the sum stays.
    for (auto& f : n->figli) {
        piega(f);
        costanti = costanti && f->tipo == Nodo::Tipo::Costante;
    }
    // Page() has no children and would pass as constant, so it is excluded by name; otherwise its
    // value would be fixed at reading time.
    if (!costanti || (n->tipo == Nodo::Tipo::Funzione && n->nome == QLatin1String("page")))
        return;
    auto c = std::make_unique<Nodo>();
    // The value is computed before n is replaced, since the assignment below releases the old
    // subtree.
    c->costante = valuta(*n, SenzaNomi());
    n = std::move(c);
}

} // namespace

// Defined here because destroying the root needs the complete Nodo, which the header only
// declares.
Espressione::~Espressione() = default;

std::shared_ptr<const Espressione> Espressione::analizza(const QString& testo, QString* errore)
{
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<Espressione> e(new Espressione);
    e->m_testo = testo;
    // Declared outside the try block so that the handler can still read its message.
    Analizzatore a(testo, e->m_nomi);
    try {
        // A blank text is not an error: it becomes a constant empty text, so every expression
        // returned has a root.
        if (testo.trimmed().isEmpty()) {
            e->m_radice = std::make_unique<Nodo>();
            e->m_radice->costante = Valore::daTesto(QString());
        } else {
            e->m_radice = a.tutto();
            piega(e->m_radice);
        }
    } catch (...) {
        // The caller may pass a null errore. The general message covers an exception that did not
        // come from fallisci; on success *errore is left untouched.
        if (errore)
            *errore = a.errore.isEmpty() ? QStringLiteral("espressione non valida") : a.errore;
        return nullptr;
    }
    return e;
}

Valore Espressione::valuta(const ContestoEspressione& contesto) const
{
    // The qualified name is needed because the member function hides the free one.
    return cm32l6::valuta(*m_radice, contesto);
}

} // namespace cm32l6
