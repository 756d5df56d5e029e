#pragma once
// The page "Consultazione" of the lot window: the current lot of the list, read-only, with the
// article and supplier descriptions and the lot commands.

#include <QHash>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace lp {

class DataSet;
class DataSource;
class DescrizioneCodice;
class TDataModuleQuorventa;
class TTabXForm;

class TLottiPelEdit1Frame : public QWidget {
    Q_OBJECT
public:
    explicit TLottiPelEdit1Frame(QWidget* parent = nullptr);

    void setServizi(TTabXForm* servizi, TDataModuleQuorventa* modulo);
    // Binds the frame's source, and through it every box, to the window's list.
    void setLista(DataSet* lista);
    void Inizializza() {}
    // Nuovo, Elimina, Edit and Chiudi; not Metti in uso nor the refresh button.
    void AbilitaControlli(bool abilitati);

    DataSource* SourceLottiPel;
    QPushButton* ButtonNuovo;
    QPushButton* ButtonElimina;
    QPushButton* ButtonEdit;
    QPushButton* ButtonMettiInUso;
    QPushButton* ButtonChiudi;
    QToolButton* ButtonAggiorna;
    QLineEdit* EditArticolo;
    QLineEdit* EditFornitore;
    QLineEdit* StaticArticolo;
    QLineEdit* StaticFornitore;
    QTimer* TimerArticolo;
    QTimer* TimerFornitore;

    // The box of a column ("EditCamion" and the others by their names through findChild).
    QWidget* casella(const QString& colonna) const { return m_caselle.value(colonna); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QHash<QString, QWidget*> m_caselle;
    QWidget* m_comandi;
    DescrizioneCodice* m_descrizioneArticolo;
    DescrizioneCodice* m_descrizioneFornitore;
    TTabXForm* m_servizi = nullptr;
    TDataModuleQuorventa* m_modulo = nullptr;
};

} // namespace lp
