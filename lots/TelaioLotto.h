#pragma once
// What the lot window's two frames share: the caption buttons over the boxes, laid out on the
// five rows of the lot's fields, and the command panel at the right edge.

#include "lots/model/CampiLotto.h"

#include <QHash>
#include <QLineEdit>
#include <QTimer>
#include <QPushButton>
#include <QWidget>

namespace lp {

// Places a box of the field in the frame's field area.
void posizionaCasella(QWidget* casella, const CampoLotto& campo);
// The flat caption buttons of every field (none for "In uso"), keyed by column.
QHash<QString, QPushButton*> creaTitoli(QWidget* area, bool inserimento);
// A command button of the right panel, at the given place in the stack.
QPushButton* creaComando(QWidget* pannello, const char* nome, const QString& titolo, int posizione);
// The colour of the read-only boxes: the desktop's, with a text that reads on it.
void coloraSolaLettura(QWidget* casella);

class DataSource;
class DescrizioneCodice;
class TDataModuleQuorventa;
class TTabXForm;

// The field area: the widest row ends at 850, the notes' memo at 304.
constexpr int kLarghezzaCampi = 850;
constexpr int kAltezzaCampi = kYCasella[4] + kAltezzaMemo;

// A page of the lot window: the field area at the left, the command panel at the right edge,
// the source bound to the window's list, and the descriptions of the article and supplier codes.
class TelaioLotto : public QWidget {
    Q_OBJECT
public:
    explicit TelaioLotto(QWidget* parent);

    void setServizi(TTabXForm* servizi, TDataModuleQuorventa* modulo);

    DataSource* SourceLottiPel;
    QLineEdit* StaticArticolo = nullptr;
    QLineEdit* StaticFornitore = nullptr;
    QTimer* TimerArticolo = nullptr;
    QTimer* TimerFornitore = nullptr;

protected:
    // Makes the description boxes, with their timers, under the two code boxes.
    void creaDescrizioni(QLineEdit* codiceArticolo, QLineEdit* codiceFornitore);
    void resizeEvent(QResizeEvent* event) override;

    QWidget* m_area;
    QWidget* m_comandi;
    TTabXForm* m_servizi = nullptr;
    TDataModuleQuorventa* m_modulo = nullptr;

private:
    DescrizioneCodice* m_descrizioneArticolo = nullptr;
    DescrizioneCodice* m_descrizioneFornitore = nullptr;
};

} // namespace lp
