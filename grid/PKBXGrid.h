#pragma once
// The personalization form of a grid: one row per column of the stored layout, where the user
// retitles, recolours and hides columns; "Aspetto Base" throws the stored layout away.

#include "platform/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

#include <QDialog>
#include <functional>

class QPushButton;

namespace lp {
class DBGrid;
}

class TPKBXGridForm : public QDialog {
    Q_OBJECT
public:
    TPKBXGridForm(const QString& tabellaAspetto, int codiceProgetto, int utente, int situazione,
                  lp::Database* database, QWidget* parent = nullptr);
    ~TPKBXGridForm() override;

    // Reads the rows of the grid's layout again.
    void CaricaGriglia();
    // Closes the rows and drops their pending changes (before the layout is thrown away).
    void RilasciaGriglia();

    lp::Transaction TransactionAspetto;
    lp::Query QueryAspetto;
    lp::UpdateSql UpdateAspetto;
    lp::DataSource SourceAspetto;
    lp::DBGrid* DBGridAspetto;
    QPushButton* ButtonCambiaColore;
    QPushButton* ButtonColoreDefault;
    QPushButton* ButtonAspettoBase;
    QPushButton* ButtonChiudi;

    std::function<void(TPKBXGridForm&)> onAspettoBase;

    // Closing the form by its frame or Esc keeps what was changed, as "Ch&iudi" does.
    void reject() override;

protected:
    // The columns have their default widths once the form is on its way to the screen.
    void showEvent(QShowEvent* evento) override;

private:
    void CambiaColore();
    void ColoreDefault();
    void Chiudi();
    void AllargaPerLeColonne();

    QString m_tabella;
    int m_progetto;
    int m_utente;
    int m_situazione;
};
