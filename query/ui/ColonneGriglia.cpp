#include "query/ui/ColonneGriglia.h"

#include "platform/DBGrid.h"
#include "platform/DBGridModel.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <vector>

namespace query {

namespace {

// The room of one character of a field's values: a digit for numbers, dates and times; for texts,
// which the suite writes in capitals, the average of the capital letters and the digits in that
// font, rounded up.
int larghezzaCarattere(const QFontMetrics& fm, lp::FieldKind tipo)
{
    if (lp::isNumericKind(tipo) || lp::isDateKind(tipo))
        return fm.horizontalAdvance(QLatin1Char('0'));
    static const QString campione = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    return int(std::ceil(fm.horizontalAdvance(campione) / double(campione.size())));
}

// A cell's text stands this far from each edge as the grid paints it (the style's focus margin
// and one pixel), with one pixel more so that it never touches the line.
int margineCella(const lp::DBGrid& griglia)
{
    return griglia.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &griglia) + 2;
}

// A title stands the header's margin from each edge, with two pixels more for the same reason.
int stanzaTitolo(const lp::DBGrid& griglia, const QString& titolo)
{
    const QHeaderView* h = griglia.horizontalHeader();
    const int margine = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 2;
    return h->fontMetrics().horizontalAdvance(titolo) + 2 * margine;
}

// What the columns have: the view's width, beside the vertical scroll bar when it is shown (the
// lists work it out again whenever the view changes its size).
int larghezzaDisponibile(const lp::DBGrid& griglia) { return griglia.viewport()->width(); }

} // namespace

int LarghezzaColonna(const lp::DBGrid& griglia, const lp::Field& campo)
{
    const int dato = campo.displayWidth() * larghezzaCarattere(griglia.fontMetrics(), campo.kind()) + 2 * margineCella(griglia);
    return std::max(dato, stanzaTitolo(griglia, campo.displayLabel()));
}

void MisuraColonneNelFontDellaGriglia(lp::DBGrid& griglia)
{
    lp::DBGridModel* modello = griglia.gridModel();
    auto base = modello->columnDefaults;
    modello->columnDefaults = [&griglia, base](const lp::Field& campo) {
        lp::DBGridColumnProps p = base ? base(campo) : lp::DBGridColumnProps{};
        p.width = LarghezzaColonna(griglia, campo);
        return p;
    };
}

void RiempiLarghezza(lp::DBGrid& griglia, int colonna)
{
    if (colonna < 0 || colonna >= griglia.columnCount())
        return;
    struct Colonna {
        int indice, larghezza, titolo;
    };
    std::vector<Colonna> visibili;
    int totale = 0;
    // From the widths of new columns, so that the result is the same however often it is worked out.
    const auto& predefinite = griglia.gridModel()->columnDefaults;
    for (int i = 0; i < griglia.columnCount(); ++i) {
        lp::DBGridColumn c = griglia.column(i);
        if (!c.visible())
            continue;
        const int titolo = stanzaTitolo(griglia, c.title());
        const int larghezza = std::max(titolo, predefinite && c.field() ? predefinite(*c.field()).width : c.width());
        visibili.push_back({i, larghezza, titolo});
        totale += larghezza;
    }
    const int spazio = larghezzaDisponibile(griglia) - lp::DBGrid::kIndicatorWidth;
    if (totale <= spazio) {
        for (Colonna& v : visibili)
            if (v.indice == colonna)
                v.larghezza += spazio - totale;
    } else {
        // Wider than the grid: every column narrowed in proportion, none below its title; what
        // the titles keep over is taken from the column that fills, then from the others.
        int somma = 0;
        for (Colonna& v : visibili) {
            v.larghezza = std::max(v.titolo, int(qint64(v.larghezza) * spazio / totale));
            somma += v.larghezza;
        }
        std::stable_partition(visibili.begin(), visibili.end(), [colonna](const Colonna& v) { return v.indice == colonna; });
        for (Colonna& v : visibili) {
            const int tolti = std::min(somma - spazio, v.larghezza - v.titolo);
            if (tolti > 0) {
                v.larghezza -= tolti;
                somma -= tolti;
            }
        }
    }
    for (const Colonna& v : visibili)
        griglia.column(v.indice).setWidth(std::max(v.larghezza, v.titolo));
    griglia.horizontalScrollBar()->setValue(0);
}

void DaiIlRestoAllaColonna(lp::DBGrid& griglia, int colonna)
{
    if (colonna < 0 || colonna >= griglia.columnCount())
        return;
    int altre = lp::DBGrid::kIndicatorWidth;
    for (int i = 0; i < griglia.columnCount(); ++i)
        if (i != colonna && griglia.column(i).visible())
            altre += griglia.column(i).width();
    lp::DBGridColumn c = griglia.column(colonna);
    c.setWidth(std::max(stanzaTitolo(griglia, c.title()), larghezzaDisponibile(griglia) - altre));
    griglia.horizontalScrollBar()->setValue(0);
}

void AdattaAlContenuto(lp::DBGrid& griglia, int colonna)
{
    lp::DataSet* ds = griglia.dataSet();
    if (!ds || !ds->active() || colonna < 0 || colonna >= griglia.columnCount())
        return;
    lp::DBGridColumn c = griglia.column(colonna);
    const QFontMetrics fm = griglia.fontMetrics();
    int testo = 0;
    const int righe = ds->fetchedRecordCount();
    for (int r = 0; r < righe; ++r)
        testo = std::max(testo, fm.horizontalAdvance(ds->displayTextAt(r, colonna)));
    c.setWidth(std::max(testo + 2 * margineCella(griglia), stanzaTitolo(griglia, c.title())));
}

} // namespace query
