/*
 * Groups the line rows by page number, sorts and measures the lines of the listed pages, and only
 * then builds the pages, because one font size must suit the longest line and the fullest page of
 * the whole document. The page rows alone decide which pages exist and in what order, so a line
 * whose page number is not among them is dropped.
 */
#include "engines/crpe/ImpaginazioneElenco.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <map>

namespace crpe {

namespace {
constexpr qreal Interlinea = 1.2;   // line height as a multiple of the font size
}

QString famigliaFissa(const QString& richiesta)
{
    QFont font(richiesta);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    // QFontInfo describes the font the system really matched, which can differ from the one
    // requested.
    const QFontInfo info(font);
    if (info.fixedPitch())
        return info.family();
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

pagine::Documento impaginaElenco(const ElencoModello& modello, const QList<QVariantList>& pagineLette,
                                 const QList<QVariantList>& righe, const QString& titolo)
{
    std::map<qlonglong, std::vector<std::pair<double, QString>>> perPagina;
    for (const QVariantList& riga : righe) {
        if (riga.value(0).isNull())
            continue;
        // A null line number counts as 0 and so sorts before the positive ones.
        const double numero = riga.value(1).isNull() ? 0.0 : riga.value(1).toDouble();
        perPagina[riga.value(0).toLongLong()].emplace_back(numero, riga.value(2).toString());
    }
    std::vector<qlonglong> ordine;
    for (const QVariantList& pagina : pagineLette)
        if (!pagina.value(0).isNull())
            ordine.push_back(pagina.value(0).toLongLong());

    qsizetype caratteri = 1;
    size_t righeMassime = 1;
    for (qlonglong numero : ordine) {
        auto it = perPagina.find(numero);
        if (it == perPagina.end())
            continue;
        // The sort is stable, so lines with equal numbers keep the order in which they were read.
        std::stable_sort(it->second.begin(), it->second.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        righeMassime = std::max(righeMassime, it->second.size());
        for (const auto& r : it->second)
            caratteri = std::max(caratteri, r.second.size());
    }

    pagine::Carattere carattere;
    carattere.famiglia = famigliaFissa(modello.carattere);
    carattere.fisso = true;
    QFont misura(carattere.famiglia);
    misura.setPixelSize(100);
    // Measured at 100 pixels and divided by 100, this is the width of one character per unit of
    // font size.
    const qreal larghezzaCarattere = QFontMetricsF(misura).horizontalAdvance(QLatin1Char('M')) / 100.0;
    const qreal utileL = modello.pagina.width() - 2 * modello.margine;
    const qreal utileA = modello.pagina.height() - 2 * modello.margine;
    qreal punti = modello.punti;
    // With a usable width of 540, 120 characters and a ratio of 0.6, the size is at most 540 / 72
    // = 7.5.
    punti = std::min(punti, utileL / (qreal(caratteri) * std::max<qreal>(larghezzaCarattere, 0.3)));
    punti = std::min(punti, utileA / (qreal(righeMassime) * Interlinea));
    carattere.punti = std::max<qreal>(punti, 1.0);
    const qreal altezza = carattere.punti * Interlinea;

    pagine::Documento documento;
    documento.titolo = titolo;
    for (qlonglong numero : ordine) {
        pagine::Pagina pagina;
        pagina.dimensione = modello.pagina;
        auto it = perPagina.find(numero);
        if (it != perPagina.end()) {
            qreal y = modello.margine;
            for (const auto& r : it->second) {
                pagine::Testo t;
                t.riquadro = QRectF(modello.margine, y, utileL, altezza);
                // Copied, not moved, since a page number listed twice draws the same lines twice.
                t.testo = r.second;
                t.carattere = carattere;
                pagina.elementi.emplace_back(std::move(t));
                y += altezza;
            }
        }
        documento.pagine.push_back(std::move(pagina));
    }
    // A document without page rows still gets one blank page.
    if (documento.pagine.empty()) {
        pagine::Pagina vuota;
        vuota.dimensione = modello.pagina;
        documento.pagine.push_back(std::move(vuota));
    }
    return documento;
}

} // namespace crpe
