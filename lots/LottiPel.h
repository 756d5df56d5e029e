#pragma once
// The lot window: every lot in the suite's search grid and, above it, the current lot read-only
// (page "Consultazione") or open for typing (page "Inserimento"). It switches between browsing,
// inserting and editing, keeps its place per user, and releases the services object and the lot
// lock module when it closes.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QStackedWidget;
class TKBXGrid;

namespace lp {

class DataSet;
class DataSource;
class QueryListaLotti;
class TDataModuleQuorventa;
class TLottiPelEdit1Frame;
class TLottiPelEdit2Frame;
class TTabXForm;

class TLottiPelForm : public QWidget {
    Q_OBJECT
public:
    // The window is created hidden and completely initialised: list open, place restored.
    TLottiPelForm(QWidget* owner, TDataModuleQuorventa* modulo);
    ~TLottiPelForm() override;

    // Hands the window the objects it must release when it closes.
    void PrendiServizi(std::unique_ptr<TTabXForm> servizi, std::unique_ptr<TDataModuleQuorventa> modulo);

    void Inizializzazione();
    void SettaggioInterfaccia(int modalita);
    bool Memorizzazione();

    int Modalita = 0;          // 0 browse, 1 insert, 2 edit
    QString IDCorrente;
    bool PossiedeServizi = false;

    QStackedWidget* NotebookEdit;
    TLottiPelEdit1Frame* LottiPelEditFrame1;
    TLottiPelEdit2Frame* LottiPelEditFrame2;
    TKBXGrid* GridLottiPel;
    QueryListaLotti* QueryLottiPel;
    DataSource* SourceLottiPel;

    // The lot commands.
    void LottiPelEditFrame1ButtonNuovoClick();
    void LottiPelEditFrame1ButtonEditClick();
    void LottiPelEditFrame1ButtonEliminaClick();
    void LottiPelEditFrame1ButtonMettiInUsoClick();
    void LottiPelEditFrame1ButtonAggiornaClick();
    void LottiPelEditFrame1ButtonChiudiClick();
    void LottiPelEditFrame2ButtonMemorizzaClick();
    void LottiPelEditFrame2ButtonAnnullaClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void QueryLottiPelBeforeOpen(DataSet& dataSet);
    void QueryLottiPelBeforeClose(DataSet& dataSet);
    void GridLottiPelKeyUp(int tasto);
    bool ControlloLotto();
    // Saves through the main connection (the window's place as it closes); a failure is shown,
    // except of a connection the server lost.
    void SalvaSenzaServerPerso(const std::function<void()>& salva);
    // Runs a statement in the main transaction; raises when the database refuses it.
    void Esegui(const QStringList& istruzione);
    // Runs and commits a statement; false, with the heading and the server's message, on failure.
    bool EseguiEConferma(const QStringList& istruzione, const QString& erroreIntestazione);
    // Enters mode 1 or 2; a failure to start leaves the window in mode 0 with its commands.
    void AvviaModifica(int modalita);
    // The list after the window wrote the lot (a new one with nuovo): its row refreshed or added
    // in place when that gives the same list, else the list read again and put on the lot.
    void RiapriSu(const QString& id, bool nuovo = false);
    bool ListaSemplice() const;
    bool AggiornaRigaSu(const QString& id, bool nuovo);
    // INUSO of the lot as committed now ("" when null or gone).
    QString InUsoAttuale(const QString& id);
    int tagGriglia() const;

    TTabXForm* m_servizi;
    TDataModuleQuorventa* m_modulo;
    std::unique_ptr<TTabXForm> m_serviziPosseduti;
    std::unique_ptr<TDataModuleQuorventa> m_moduloPosseduto;
};

} // namespace lp
