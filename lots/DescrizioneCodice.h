#pragma once
// The description shown under an article or supplier code box: 200 ms after the last change of
// the code the description is read from ANAMAG or FORNITO on the main connection.

#include "lots/model/IstruzioniLotto.h"

#include <QObject>
#include <QPointer>

class QLineEdit;
class QTimer;

namespace lp {

class TTabXForm;

class DescrizioneCodice : public QObject {
    Q_OBJECT
public:
    // The timer belongs to the frame (it carries the frame's name for it); it is set to 200 ms,
    // single shot, stopped.
    DescrizioneCodice(TipoCodice tipo, QLineEdit* codice, QLineEdit* descrizione, QTimer* timer, QObject* parent);

    void setServizi(TTabXForm* servizi) { m_servizi = servizi; }

private:
    void codiceCambiato();
    void scaduto();

    TipoCodice m_tipo;
    QLineEdit* m_codice;
    QLineEdit* m_descrizione;
    QTimer* m_timer;
    TTabXForm* m_servizi = nullptr;
};

} // namespace lp
