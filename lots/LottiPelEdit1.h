#pragma once
// The page "Consultazione" of the lot window: the current lot of the list, read-only, with the
// article and supplier descriptions and the lot commands.

#include "lots/TelaioLotto.h"

#include <QHash>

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

class TLottiPelEdit1Frame : public TelaioLotto {
    Q_OBJECT
public:
    explicit TLottiPelEdit1Frame(QWidget* parent = nullptr);

    // Binds the frame's source, and through it every box, to the window's list.
    void setLista(DataSet* lista);
    void Inizializza() {}
    // Nuovo, Elimina, Edit and Chiudi; not Metti in uso nor the refresh button.
    void AbilitaControlli(bool abilitati);

    QPushButton* ButtonNuovo;
    QPushButton* ButtonElimina;
    QPushButton* ButtonEdit;
    QPushButton* ButtonMettiInUso;
    QPushButton* ButtonChiudi;
    QToolButton* ButtonAggiorna;
    QLineEdit* EditArticolo;
    QLineEdit* EditFornitore;

    // The box of a column ("EditCamion" and the others by their names through findChild).
    QWidget* casella(const QString& colonna) const { return m_caselle.value(colonna); }

private:
    QHash<QString, QWidget*> m_caselle;
};

} // namespace lp
