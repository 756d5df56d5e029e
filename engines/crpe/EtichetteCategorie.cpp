#include "engines/crpe/EtichetteCategorie.h"

#include <QFontMetricsF>
#include <QBrush>
#include <QGraphicsSimpleTextItem>
#include <QTextBoundaryFinder>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace crpe {

namespace {

constexpr qreal Seno45 = 0.70710678;
constexpr qreal Distacco = 1.05;   // neighbouring turned labels keep this many line heights apart
constexpr qreal Intervallo = 4;    // points between two labels side by side
constexpr qreal PuntiMinimi = 7;

// The label's lines, broken only where a line may break, each at most `larghezza` wide; empty
// when a part is wider or the lines are more than `massimo`.
QStringList spezza(const QString& testo, const QFontMetricsF& fm, qreal larghezza, int massimo)
{
    if (testo.trimmed().isEmpty())
        return {QString()};
    QStringList righe;
    QTextBoundaryFinder rottura(QTextBoundaryFinder::Line, testo);
    int inizio = 0;
    while (inizio < testo.size()) {
        int fine = -1;
        rottura.setPosition(inizio);
        for (int p = rottura.toNextBoundary(); p > inizio; p = rottura.toNextBoundary()) {
            if (fm.horizontalAdvance(testo.mid(inizio, p - inizio).trimmed()) > larghezza)
                break;
            fine = p;
        }
        if (fine < 0 || righe.size() == massimo)
            return {};
        righe << testo.mid(inizio, fine - inizio).trimmed();
        inizio = fine;
    }
    return righe;
}

qreal piuLarga(const QStringList& testi, const QFontMetricsF& fm)
{
    qreal l = 0;
    for (const QString& t : testi)
        l = std::max(l, fm.horizontalAdvance(t));
    return l;
}

// Every label on one line, shortened to `lunghezza` where longer; categories off the step get none.
void suUnaRiga(DisposizioneEtichette& d, const QStringList& categorie, const QFontMetricsF& fm, qreal lunghezza)
{
    d.profondita = 0;
    for (int c = 0; c < categorie.size(); ++c) {
        if (c % d.passo != 0)
            continue;
        const QString t = fm.horizontalAdvance(categorie[c]) > lunghezza
                              ? fm.elidedText(categorie[c], Qt::ElideRight, lunghezza)
                              : categorie[c];
        d.accorciate = d.accorciate || t != categorie[c];
        d.righe[size_t(c)] = QStringList{t};
        d.profondita = std::max(d.profondita, fm.horizontalAdvance(t));
    }
}

// Labels along a bottom axis at that size and angle, whole; false when they do not fit.
bool provaInBasso(DisposizioneEtichette& d, const QStringList& categorie, const SpazioEtichette& s, qreal punti,
                  int angolo, int massimoRighe)
{
    const QFontMetricsF fm(carattereEtichette(punti));
    const qreal altezza = fm.height();
    const qreal larga = piuLarga(categorie, fm);
    d.punti = punti;
    d.angolo = angolo;
    if (angolo == 0) {
        std::vector<QStringList> righe;
        int quante = 1;
        for (const QString& t : categorie) {
            righe.push_back(spezza(t, fm, s.perCategoria - Intervallo, massimoRighe));
            if (righe.back().isEmpty())
                return false;
            quante = std::max(quante, int(righe.back().size()));
        }
        const qreal profondita = (quante - 1) * fm.lineSpacing() + altezza;
        if (profondita > s.profonditaMassima)
            return false;
        d.righe = std::move(righe);
        d.profondita = profondita;
        return true;
    }
    if (angolo == -45) {
        if (s.perCategoria * Seno45 < altezza * Distacco || (larga + altezza) * Seno45 > s.profonditaMassima
            || larga * Seno45 + altezza > s.primaDelPrimo)
            return false;
        suUnaRiga(d, categorie, fm, larga);
        d.profondita = (larga + altezza) * Seno45;
        return true;
    }
    if (s.perCategoria < altezza * Distacco || larga > s.profonditaMassima)
        return false;
    suUnaRiga(d, categorie, fm, larga);
    return true;
}

// Labels down a left axis at that size, whole; false when they do not fit.
bool provaASinistra(DisposizioneEtichette& d, const QStringList& categorie, const SpazioEtichette& s, qreal punti)
{
    const QFontMetricsF fm(carattereEtichette(punti));
    const int righe = int(std::floor(s.perCategoria / fm.lineSpacing()));
    if (righe < 1)
        return false;
    d.punti = punti;
    if (piuLarga(categorie, fm) <= s.profonditaMassima) {
        suUnaRiga(d, categorie, fm, s.profonditaMassima);
        return true;
    }
    std::vector<QStringList> spezzate;
    qreal profondita = 0;
    for (const QString& t : categorie) {
        spezzate.push_back(spezza(t, fm, s.profonditaMassima, righe));
        if (spezzate.back().isEmpty())
            return false;
        profondita = std::max(profondita, piuLarga(spezzate.back(), fm));
    }
    d.righe = std::move(spezzate);
    d.profondita = profondita;
    return true;
}

} // namespace

QFont carattereEtichette(qreal punti)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(punti));
    return f;
}

DisposizioneEtichette disponiEtichette(const QStringList& categorie, const SpazioEtichette& s)
{
    DisposizioneEtichette d;
    d.righe.assign(size_t(categorie.size()), QStringList());
    if (categorie.isEmpty())
        return d;
    if (s.asseOrizzontale) {
        const struct {
            qreal punti;
            int angolo, righe;
        } prove[] = {{9, 0, 1},   {8, 0, 1},   {9, 0, 2},   {8, 0, 2},   {9, -45, 1},
                     {8, -45, 1}, {9, -90, 1}, {8, -90, 1}, {7, -45, 1}, {7, -90, 1}};
        for (const auto& p : prove)
            if (provaInBasso(d, categorie, s, p.punti, p.angolo, p.righe))
                return d;
        // Upright, shortened to the band, one in `passo` where there is no room for each.
        const QFontMetricsF fm(carattereEtichette(PuntiMinimi));
        d.punti = PuntiMinimi;
        d.angolo = -90;
        d.passo = std::max(1, int(std::ceil(fm.height() * Distacco / std::max(s.perCategoria, 0.01))));
        suUnaRiga(d, categorie, fm, s.profonditaMassima);
        return d;
    }
    for (qreal punti : {9.0, 8.0, 7.0})
        if (provaASinistra(d, categorie, s, punti))
            return d;
    for (qreal punti : {9.0, 8.0, 7.0}) {
        const QFontMetricsF fm(carattereEtichette(punti));
        if (fm.lineSpacing() <= s.perCategoria || punti == PuntiMinimi) {
            d.punti = punti;
            d.passo = std::max(1, int(std::ceil(fm.lineSpacing() / std::max(s.perCategoria, 0.01))));
            suUnaRiga(d, categorie, fm, s.profonditaMassima);
            return d;
        }
    }
    return d;
}

void collocaEtichette(QGraphicsItem* grafico, const DisposizioneEtichette& d, bool asseOrizzontale,
                      const std::function<qreal(int)>& centro, qreal linea, const QColor& colore)
{
    const QFont carattere = carattereEtichette(d.punti);
    const QFontMetricsF fm(carattere);
    for (size_t c = 0; c < d.righe.size(); ++c) {
        const QStringList& righe = d.righe[c];
        if (righe.isEmpty())
            continue;
        const qreal mezzo = centro(int(c));
        const qreal alto = mezzo - righe.size() * fm.lineSpacing() / 2;   // a left axis: the lines centred
        for (int i = 0; i < righe.size(); ++i) {
            auto* testo = new QGraphicsSimpleTextItem(righe[i], grafico);
            testo->setFont(carattere);
            testo->setBrush(colore);
            const QRectF r = testo->boundingRect();
            if (!asseOrizzontale) {
                testo->setPos(linea - r.width(), alto + i * fm.lineSpacing());
            } else if (d.angolo == 0) {
                testo->setPos(mezzo - r.width() / 2, linea + i * fm.lineSpacing());
            } else {
                // The middle of the text's end under the category; its highest corner on the line.
                testo->setRotation(d.angolo);
                const QPointF fine(r.width(), r.height() / 2);
                const QPointF dove(mezzo, linea + (d.angolo == -45 ? r.height() * Seno45 / 2 : 0));
                testo->setPos(dove - QTransform().rotate(d.angolo).map(fine));
            }
        }
    }
}

} // namespace crpe
