/*
 * Lays out and builds the parts common to the lot window's pages: boxes, caption buttons, command
 * buttons and the two read-only descriptions. Positions come from the campiLotto table and the row
 * constants, so a layout change there reaches both captions and boxes. The constructor makes the
 * source and the two panels; creaDescrizioni then adds the description objects, and setServizi
 * passes them the services. That order matters, because setServizi uses both description objects.
 */
#include "lots/TelaioLotto.h"

#include "lots/DescrizioneCodice.h"
#include "platform/ColorValue.h"
#include "platform/DataSource.h"
#include "platform/db/DataSet.h"

namespace lp {

void posizionaCasella(QWidget* casella, const CampoLotto& campo)
{
    // A check box has no caption button above it, so it takes its own y of 154 instead of the 163
    // of row 3.
    if (campo.tipo == TipoCampoLotto::Spunta) {
        casella->setGeometry(campo.x, 154, campo.larghezza, kAltezzaCasella);
        return;
    }
    // The memo starts at 210 like the other boxes of row 4, and its 94 pixels bring it to 304, the
    // height of the field area.
    const int altezza = campo.tipo == TipoCampoLotto::Memo ? kAltezzaMemo : kAltezzaCasella;
    casella->setGeometry(campo.x, kYCasella[campo.riga], campo.larghezza, altezza);
}

// The area owns the buttons as their parent; the hash only points to them and must not outlive
// them.
QHash<QString, QPushButton*> creaTitoli(QWidget* area, bool inserimento)
{
    QHash<QString, QPushButton*> titoli;
    for (const CampoLotto& campo : campiLotto()) {
        if (campo.tipo == TipoCampoLotto::Spunta)
            continue;
        // Captions are read as UTF-8 because some hold a degree sign; the object name and the
        // column are plain ASCII.
        auto* bottone = new QPushButton(QString::fromUtf8(inserimento ? campo.titoloInserimento
                                                                      : campo.titoloConsultazione),
                                        area);
        bottone->setObjectName(QString::fromLatin1(campo.nomeBottone));
        bottone->setFlat(true);
        bottone->setFocusPolicy(Qt::NoFocus);
        bottone->setGeometry(campo.x, kYBottone[campo.riga], campo.larghezza, kAltezzaBottone);
        titoli.insert(QString::fromLatin1(campo.colonna), bottone);
    }
    return titoli;
}

QPushButton* creaComando(QWidget* pannello, const char* nome, const QString& titolo, int posizione)
{
    auto* bottone = new QPushButton(titolo, pannello);
    bottone->setObjectName(QString::fromLatin1(nome));
    // Places count from 0 at the top, with no gap between buttons: place 2 gives y 56.
    bottone->setGeometry(0, posizione * kAltezzaComando, kLarghezzaPannelloComandi, kAltezzaComando);
    return bottone;
}

void coloraSolaLettura(QWidget* casella)
{
    QPalette p = casella->palette();
    p.setColor(QPalette::Base, toQColor(clBackground));
    p.setColor(QPalette::Text, Qt::white);
    casella->setPalette(p);
}

TelaioLotto::TelaioLotto(QWidget* parent) : QWidget(parent)
{
    SourceLottiPel = new DataSource(this);
    SourceLottiPel->setObjectName(QStringLiteral("SourceLottiPel"));
    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("PanelCampi"));
    m_area->setGeometry(0, 0, kLarghezzaCampi, kAltezzaCampi);
    m_comandi = new QWidget(this);
    m_comandi->setObjectName(QStringLiteral("PanelComandi"));
}

// Call this after creaDescrizioni, since both description pointers are null until then.
void TelaioLotto::setServizi(TTabXForm* servizi, TDataModuleQuorventa* modulo)
{
    m_servizi = servizi;
    m_modulo = modulo;
    m_descrizioneArticolo->setServizi(servizi);
    m_descrizioneFornitore->setServizi(servizi);
}

void TelaioLotto::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The panel gets its place only here. The field area keeps its 850 pixels, so the frame needs
    // a width of at least 950 for the two not to overlap.
    m_comandi->setGeometry(width() - kLarghezzaPannelloComandi, 0, kLarghezzaPannelloComandi, height());
}

void TelaioLotto::creaDescrizioni(QLineEdit* codiceArticolo, QLineEdit* codiceFornitore)
{
    StaticArticolo = new QLineEdit(m_area);
    StaticArticolo->setObjectName(QStringLiteral("StaticArticolo"));
    StaticFornitore = new QLineEdit(m_area);
    StaticFornitore->setObjectName(QStringLiteral("StaticFornitore"));
    for (QLineEdit* descrizione : {StaticArticolo, StaticFornitore}) {
        descrizione->setReadOnly(true);
        descrizione->setFocusPolicy(Qt::NoFocus);
        coloraSolaLettura(descrizione);
    }
    // The x and width repeat those of the two code boxes in campiLotto, and y 234 is the lower
    // edge of row 4's boxes (210 + 24). Moving either code box means changing these numbers too.
    StaticArticolo->setGeometry(0, kYDescrizioni, 300, kAltezzaCasella);
    StaticFornitore->setGeometry(300, kYDescrizioni, 300, kAltezzaCasella);
    TimerArticolo = new QTimer(this);
    TimerArticolo->setObjectName(QStringLiteral("TimerArticolo"));
    TimerFornitore = new QTimer(this);
    TimerFornitore->setObjectName(QStringLiteral("TimerFornitore"));
    // The description box and the timer must exist by now, because their pointers are passed in
    // here.
    m_descrizioneArticolo = new DescrizioneCodice(TipoCodice::Articolo, codiceArticolo, StaticArticolo, TimerArticolo, this);
    m_descrizioneFornitore =
        new DescrizioneCodice(TipoCodice::Fornitore, codiceFornitore, StaticFornitore, TimerFornitore, this);
}

} // namespace lp
