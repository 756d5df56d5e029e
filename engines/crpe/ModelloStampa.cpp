/*
 * Turns the text of a template into a checked ModelloStampa. leggiModello tests the file's
 * existence and size and hands the bytes to interpretaModello, which works in two passes: it first
 * gathers the sections into maps under lower-case names, then picks values out by section and key
 * and checks them for the kind of template. The first problem found ends the work with nullopt and
 * a message, so a half-filled template is not returned. Section names, keys and keyword values are
 * compared without regard to case; the signature line is not.
 */
#include "engines/crpe/ModelloStampa.h"

#include "platform/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace crpe {

namespace {

// A file of exactly 262144 bytes still passes; one byte more is refused.
constexpr qint64 MassimaDimensione = 256 * 1024;

using Sezione = QMap<QString, std::pair<QString, QString>>;   // lower-case key -> (key, value)

// Stores the reason when the caller gave a place for it and returns nullopt, so that each check
// can fail in a single statement.
std::optional<ModelloStampa> fallito(QString* errore, const QString& testo)
{
    if (errore)
        *errore = testo;
    return std::nullopt;
}

// Read in both directions: interpretaModello finds the kind by its name, nomeGenere the name by
// its kind. A GenereGrafico value missing here cannot be chosen in a template and has an empty
// name.
const std::pair<GenereGrafico, const char*> Generi[] = {
    {GenereGrafico::Normale, "Normale"},       {GenereGrafico::InPila, "InPila"},
    {GenereGrafico::Percentuali, "Percentuali"}, {GenereGrafico::Linee, "Linee"},
    {GenereGrafico::Area, "Area"},             {GenereGrafico::Barre, "Barre"},
    {GenereGrafico::Torta, "Torta"},           {GenereGrafico::TorteFisse, "TorteFisse"},
    {GenereGrafico::TorteProporzionali, "TorteProporzionali"},
};

// An absent key arrives as an empty string and gives nullopt like any other word, which makes a
// setting read through here mandatory.
std::optional<bool> siNo(const QString& valore)
{
    if (valore.compare(QLatin1String("Si"), Qt::CaseInsensitive) == 0)
        return true;
    if (valore.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// Sizes are listed upright, in points, and swapped for Orizzontale: A4 becomes 841.89 by 595.276.
// Neither argument has a default, so an empty one gives nullopt.
std::optional<QSizeF> formatoPagina(const QString& formato, const QString& orientamento)
{
    QSizeF dimensione;
    if (formato.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0)
        dimensione = QSizeF(595.276, 841.89);
    else if (formato.compare(QLatin1String("A3"), Qt::CaseInsensitive) == 0)
        dimensione = QSizeF(841.89, 1190.55);
    else if (formato.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
        dimensione = QSizeF(612, 792);
    else
        return std::nullopt;
    if (orientamento.compare(QLatin1String("Orizzontale"), Qt::CaseInsensitive) == 0)
        dimensione.transpose();
    else if (orientamento.compare(QLatin1String("Verticale"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return dimensione;
}

} // namespace

// The first matching role wins. An absent role gives an empty string, just like a role whose
// column was left blank, and richiesto in interpretaModello refuses both alike.
QString TabellaModello::campo(const QString& ruolo) const
{
    for (const auto& [r, c] : campi)
        if (r.compare(ruolo, Qt::CaseInsensitive) == 0)
            return c;
    return QString();
}

bool ModelloStampa::haFormula(const QString& nome) const
{
    for (const auto& f : formule)
        if (f.first.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString nomeGenere(GenereGrafico genere)
{
    for (const auto& [g, nome] : Generi)
        if (g == genere)
            return QString::fromLatin1(nome);
    return QString();
}

std::optional<ModelloStampa> interpretaModello(const QByteArray& byte, QString* errore)
{
    const QString testo = lp::fromWin1252(byte);
    const QStringList righe = testo.split(QLatin1Char('\n'));
    int n = 0;
    // Splitting at the line feed leaves the carriage return of Windows line ends in place;
    // trimmed() removes it here and below.
    while (n < righe.size() && righe[n].trimmed().isEmpty())
        ++n;
    if (n >= righe.size() || righe[n].trimmed() != QLatin1String(FirmaModello))
        return fallito(errore, QStringLiteral("Il file non è un modello di stampa"));

    QMap<QString, Sezione> sezioni;
    QString corrente;
    for (int i = n + 1; i < righe.size(); ++i) {
        const QString riga = righe[i].trimmed();
        if (riga.isEmpty() || riga.startsWith(QLatin1Char(';')) || riga.startsWith(QLatin1Char('#')))
            continue;
        if (riga.startsWith(QLatin1Char('[')) && riga.endsWith(QLatin1Char(']'))) {
            corrente = riga.mid(1, riga.size() - 2).trimmed().toLower();
            if (sezioni.contains(corrente))
                return fallito(errore, QStringLiteral("Sezione ripetuta alla riga %1: %2").arg(i + 1).arg(riga));
            // operator[] creates the entry even when no line follows, so an empty section counts
            // as present and a second one of that name is refused.
            sezioni[corrente];
            continue;
        }
        // Only the first equals sign splits the line: a=b=c gives key a and value b=c. With the
        // sign in first place there is no key, and the line is refused.
        const qsizetype uguale = riga.indexOf(QLatin1Char('='));
        if (uguale <= 0 || corrente.isEmpty())
            return fallito(errore, QStringLiteral("Riga non valida %1: %2").arg(i + 1).arg(riga));
        const QString chiave = riga.left(uguale).trimmed();
        // The key is also kept as written, because roles and formula names go into the template in
        // that spelling. A key repeated within a section replaces the earlier one.
        sezioni[corrente][chiave.toLower()] = {chiave, riga.mid(uguale + 1).trimmed()};
    }
    // A missing section or key falls through the default-constructed values to an empty string, so
    // the checks below treat absent and blank alike.
    auto valore = [&](const char* sezione, const char* chiave) {
        return sezioni.value(QString::fromLatin1(sezione).toLower())
            .value(QString::fromLatin1(chiave).toLower())
            .second;
    };

    ModelloStampa modello;
    const QString tipo = valore("Modello", "Tipo");
    if (tipo.compare(QLatin1String("Elenco"), Qt::CaseInsensitive) == 0)
        modello.tipo = TipoModello::Elenco;
    else if (tipo.compare(QLatin1String("Grafico"), Qt::CaseInsensitive) == 0)
        modello.tipo = TipoModello::Grafico;
    else
        return fallito(errore, QStringLiteral("Tipo di modello sconosciuto: %1").arg(tipo));

    // Tables must be numbered from 0 without gaps: given [Tabella0] and [Tabella2], the loop stops
    // at 1 and the latter is ignored. The map hands the fields over sorted by lower-case role, not
    // in file order.
    for (int t = 0; sezioni.contains(QStringLiteral("tabella%1").arg(t)); ++t) {
        TabellaModello tabella;
        for (const auto& [chiave, val] : sezioni.value(QStringLiteral("tabella%1").arg(t))) {
            if (chiave.compare(QLatin1String("Nome"), Qt::CaseInsensitive) == 0)
                tabella.nome = val;
            else
                tabella.campi.emplace_back(chiave, val);
        }
        modello.tabelle.push_back(tabella);
    }
    if (modello.tabelle.empty())
        return fallito(errore, QStringLiteral("Il modello non nomina tabelle"));

    for (const auto& [chiave, val] : sezioni.value(QStringLiteral("formule")))
        modello.formule.emplace_back(chiave, val);

    auto richiesto = [&](int tabella, const char* ruolo) {
        return tabella < int(modello.tabelle.size()) && !modello.tabelle[size_t(tabella)].campo(QLatin1String(ruolo)).isEmpty();
    };

    if (modello.tipo == TipoModello::Elenco) {
        if (!richiesto(0, "CampoPagina") || !richiesto(1, "CampoPagina") || !richiesto(1, "CampoRiga")
            || !richiesto(1, "CampoTesto"))
            return fallito(errore, QStringLiteral("Un elenco vuole la tabella delle pagine (0) e quella delle righe (1)"));
        const auto pagina = formatoPagina(valore("Pagina", "Formato"), valore("Pagina", "Orientamento"));
        if (!pagina)
            return fallito(errore, QStringLiteral("Formato o orientamento della pagina non validi"));
        modello.elenco.pagina = *pagina;
        bool ok = true;
        const QString margine = valore("Pagina", "Margine");
        if (!margine.isEmpty())
            modello.elenco.margine = margine.toDouble(&ok);
        // ok stays true when the key is absent and the default of 28 stands. Three margins must
        // fit into the shorter side: on A4, 198 passes (594 of 595.276) and 199 fails (597).
        if (!ok || modello.elenco.margine < 0 || modello.elenco.margine * 3 > std::min(pagina->width(), pagina->height()))
            return fallito(errore, QStringLiteral("Margine della pagina non valido: %1").arg(margine));
        modello.elenco.carattere = valore("Pagina", "Carattere");
        if (modello.elenco.carattere.isEmpty())
            modello.elenco.carattere = QStringLiteral("DejaVu Sans Mono");
        const QString punti = valore("Pagina", "Punti");
        if (!punti.isEmpty())
            modello.elenco.punti = punti.toDouble(&ok);
        if (!ok || modello.elenco.punti < 2 || modello.elenco.punti > 72)
            return fallito(errore, QStringLiteral("Dimensione del carattere non valida: %1").arg(punti));
        return modello;
    }

    if (!richiesto(0, "CampoCategoria") || !richiesto(0, "CampoSerie") || !richiesto(0, "CampoValore"))
        return fallito(errore, QStringLiteral("Un grafico vuole la tabella 0 con categoria, serie e valore"));
    GraficoModello& g = modello.grafico;
    const QString genere = valore("Grafico", "Genere");
    bool trovato = false;
    for (const auto& [gen, nome] : Generi)
        if (genere.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0) {
            g.genere = gen;
            trovato = true;
        }
    // The kind has no default here: an absent Genere is an empty string, matches no name and is
    // refused.
    if (!trovato)
        return fallito(errore, QStringLiteral("Genere di grafico sconosciuto: %1").arg(genere));
    const QString orientamento = valore("Grafico", "Orientamento");
    // verticale is false from the start, so Orizzontale only has to be recognised.
    if (orientamento.compare(QLatin1String("Verticale"), Qt::CaseInsensitive) == 0)
        g.verticale = true;
    else if (orientamento.compare(QLatin1String("Orizzontale"), Qt::CaseInsensitive) != 0)
        return fallito(errore, QStringLiteral("Orientamento del grafico non valido: %1").arg(orientamento));
    const auto profondita = siNo(valore("Grafico", "Profondita"));
    if (!profondita)
        return fallito(errore, QStringLiteral("Profondita deve essere Si o No"));
    g.profondita = *profondita;
    bool ok = true;
    if (const QString l = valore("Grafico", "LunghezzaEtichette"); !l.isEmpty())
        g.lunghezzaEtichette = l.toInt(&ok);
    // ok can be shared by both numbers because a failed conversion returns before the next one; an
    // absent key leaves it true and keeps the default.
    if (!ok || g.lunghezzaEtichette < 1 || g.lunghezzaEtichette > 255)
        return fallito(errore, QStringLiteral("LunghezzaEtichette non valida"));
    if (const QString m = valore("Grafico", "MassimoCategorie"); !m.isEmpty())
        g.massimoCategorie = m.toInt(&ok);
    if (!ok || g.massimoCategorie < 1 || g.massimoCategorie > 2000)
        return fallito(errore, QStringLiteral("MassimoCategorie non valido"));
    g.titolo = valore("Grafico", "Titolo");
    g.didascaliaX = valore("Grafico", "DidascaliaX");
    g.didascaliaY = valore("Grafico", "DidascaliaY");
    g.didascaliaZ = valore("Grafico", "DidascaliaZ");
    // A text starting with @ must name a declared formula, so a misspelt name is caught on loading
    // and not when the chart is drawn. A lone @ fails too, since no formula has an empty name.
    for (const QString* testo : {&g.titolo, &g.didascaliaX, &g.didascaliaY, &g.didascaliaZ})
        if (testo->startsWith(QLatin1Char('@')) && !modello.haFormula(testo->mid(1)))
            return fallito(errore, QStringLiteral("Formula non dichiarata: %1").arg(*testo));
    return modello;
}

std::optional<ModelloStampa> leggiModello(const QString& percorso, QString* errore)
{
    const QFileInfo info(percorso);
    if (!info.isFile())
        return fallito(errore, QStringLiteral("Il modello %1 non esiste").arg(percorso));
    if (info.size() > MassimaDimensione)
        return fallito(errore, QStringLiteral("Il file %1 non è un modello di stampa").arg(percorso));
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return fallito(errore, QStringLiteral("Impossibile leggere il modello %1: %2").arg(percorso, file.errorString()));
    // The read is bounded as well, in case the file grew after its size was checked.
    return interpretaModello(file.read(MassimaDimensione + 1), errore);
}

} // namespace crpe
