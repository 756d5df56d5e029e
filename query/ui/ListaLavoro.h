#pragma once
// A work list of a query tool: an in-memory table in a read-only grid with a navigator (first,
// prior, next, last); F3 or a double click on a row runs the list's toggle, and a row may be
// painted in a colour of its own with black text. Its columns fill the list's width, the first
// taking what the others leave, so that the list always shows its first column from its start.

#include "platform/ColorValue.h"
#include "platform/db/MemoryTable.h"

#include <QWidget>
#include <functional>
#include <optional>

class QToolButton;

namespace lp {
class DBGrid;
}

namespace query {

class ListaLavoro : public QWidget {
    Q_OBJECT
public:
    explicit ListaLavoro(const QString& nome, QWidget* parent = nullptr);
    ~ListaLavoro() override;

    lp::MemoryTable Tabella;
    lp::DBGrid* Griglia;
    QToolButton* Primo;
    QToolButton* Precedente;
    QToolButton* Successivo;
    QToolButton* Ultimo;

    // F3 or a double click on the current row.
    std::function<void()> commuta;
    // The colour of a row (from 0); none paints it normally.
    std::function<std::optional<lp::ColorValue>(int riga)> colore;

    // Opens the table on its field definitions (added before) and binds the grid to it.
    void apri();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void riempiLarghezza();
    bool m_riempiendo = false;
    bool m_ancora = false;
};

} // namespace query
