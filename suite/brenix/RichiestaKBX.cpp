/*
 * Turns a Windows-1252 XML document into a RichiestaKBX. The document is first flattened into
 * pairs of path and text, then matched against the known paths, and the names are checked last.
 * Table and column names end up in SQL text, where they cannot be bound as parameters, so no
 * request may leave here before that check. A separate step derives the grid's layout code from
 * the finished request.
 */
#include "suite/brenix/RichiestaKBX.h"

#include "platform/CodePage.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <limits>

namespace brenix {

// A letter must come first, so empty text fails, and so does 1ABC.
bool nomeSemplice(const QString& nome)
{
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return forma.match(nome).hasMatch();
}

namespace {
// The text of every element, by its path from the root ("KBXForm/CampiRic/CampoRic/Nome"), with
// repeated elements kept in order.
struct Elemento {
    QString percorso;
    QString testo;
};

std::optional<std::vector<Elemento>> elementiFoglia(const QByteArray& documento)
{
    QXmlStreamReader xml(lp::fromWin1252(documento));
    std::vector<Elemento> foglie;
    QStringList percorso;
    QString testo;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            percorso << xml.name().toString();
            // Text is cleared at each start and end, so an element keeps only what follows its
            // last child: <a>x<b>y</b>z</a> gives y for a/b and z for a.
            testo.clear();
            break;
        case QXmlStreamReader::Characters: testo += xml.text(); break;
        case QXmlStreamReader::EndElement:
            // The path still holds the closing element here, so the entry must be stored before
            // removeLast().
            foglie.push_back({percorso.join(QLatin1Char('/')), testo});
            testo.clear();
            percorso.removeLast();
            break;
        default: break;
        }
    }
    // atEnd() is also true after a parse error, so leaving the loop does not prove that the
    // document was read whole.
    if (xml.hasError())
        return std::nullopt;
    return foglie;
}
} // namespace

std::optional<RichiestaKBX> leggiRichiesta(const QByteArray& documento)
{
    const auto foglie = elementiFoglia(documento);
    if (!foglie)
        return std::nullopt;
    RichiestaKBX r;
    // A name and its partner arrive as separate entries: the name waits here until the caption or
    // value completes the pair, so it must come first in its element.
    QString nomeRic, nomePosiziona;
    for (const Elemento& e : *foglie) {
        const QString& p = e.percorso;
        if (p == QLatin1String("KBXForm/NomeTabella"))
            r.NomeTabella = e.testo.trimmed();
        else if (p == QLatin1String("KBXForm/CodiceProgettoForm"))
            r.CodiceProgettoForm = e.testo.toInt();
        else if (p == QLatin1String("KBXForm/SituazioneForm"))
            r.SituazioneForm = e.testo.toInt();
        else if (p == QLatin1String("KBXForm/CodiceProgetto"))
            r.CodiceProgetto = e.testo.toInt();
        else if (p == QLatin1String("KBXForm/SituazioneKBXGrid"))
            r.SituazioneKBXGrid = e.testo.toInt();
        else if (p == QLatin1String("KBXForm/CampiRic/CampoRic/Nome"))
            nomeRic = e.testo.trimmed();
        else if (p == QLatin1String("KBXForm/CampiRic/CampoRic/Etichetta"))
            r.CampiRic.emplace_back(nomeRic, e.testo);
        else if (p == QLatin1String("KBXForm/CampiRitorno/CampoRitorno"))
            r.CampiRitorno.push_back(e.testo.trimmed());
        else if (p == QLatin1String("KBXForm/PosizionaCampo/Campo/NomeCampo"))
            nomePosiziona = e.testo.trimmed();
        else if (p == QLatin1String("KBXForm/PosizionaCampo/Campo/ValoreCampo"))
            r.PosizionaCampo.emplace_back(nomePosiziona, e.testo);
    }
    // PosizionaCampo may be empty, but a single bad name in any of the lists rejects the whole
    // request.
    if (!nomeSemplice(r.NomeTabella) || r.CampiRic.empty() || r.CampiRitorno.empty())
        return std::nullopt;
    for (const auto& [nome, etichetta] : r.CampiRic)
        if (!nomeSemplice(nome))
            return std::nullopt;
    for (const QString& nome : r.CampiRitorno)
        if (!nomeSemplice(nome))
            return std::nullopt;
    for (const auto& [nome, valore] : r.PosizionaCampo)
        if (!nomeSemplice(nome))
            return std::nullopt;
    return r;
}

int situazioneGrigliaTabella(const RichiestaKBX& richiesta)
{
    // FNV-1a of the name in capitals: the same table gives the same code in every suite.
    quint32 h = 2166136261u;
    for (const char c : richiesta.NomeTabella.toUpper().toLatin1()) {
        h ^= quint8(c);
        // The product wraps modulo 2^32, as FNV-1a requires, hence the unsigned type.
        h *= 16777619u;
    }
    // h % 999 is 0 to 998, so a remainder of 250 under grid code 4 gives 4251. Codes under 4 stay
    // within 4001 to 4999 and cannot meet those under 5.
    const qint64 codice = qint64(richiesta.SituazioneKBXGrid) * 1000 + 1 + qint64(h % 999);
    // The sum is made in 64 bits so that this test sees the true value: 2147483 * 1000 + 648 is
    // already one too many for an int. Then, and for codes of 0 or less, the grid code is used
    // unchanged.
    if (richiesta.SituazioneKBXGrid <= 0 || codice > std::numeric_limits<int>::max())
        return richiesta.SituazioneKBXGrid;
    return int(codice);
}

} // namespace brenix
