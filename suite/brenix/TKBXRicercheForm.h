#pragma once
// The suite's search form: a list of one table in the search grid, with the columns the request
// asks for; Enter or a double-click picks the current row, Esc closes without a choice.

#include "suite/brenix/RichiestaKBX.h"

#include <QDialog>

class TKBXGrid;

namespace lp {
class DataSource;
class Query;
class TTabXForm;
} // namespace lp

namespace brenix {

class TKBXRicercheForm : public QDialog {
    Q_OBJECT
public:
    TKBXRicercheForm(const RichiestaKBX& richiesta, lp::TTabXForm& servizi, QWidget* parent = nullptr);
    ~TKBXRicercheForm() override;

    // Opens the list on the request's table and goes to the row to start on.
    void apri();
    // The value of the returned column of the current row.
    QString valoreScelto() const;

    TKBXGrid* GridRicerca;
    lp::Query* QueryRicerca;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    RichiestaKBX m_richiesta;
    lp::TTabXForm& m_servizi;
    lp::DataSource* m_sorgente;
};

} // namespace brenix
