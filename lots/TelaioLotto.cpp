#include "lots/TelaioLotto.h"

#include "lots/DescrizioneCodice.h"
#include "platform/ColorValue.h"

namespace lp {

void posizionaCasella(QWidget* casella, const CampoLotto& campo)
{
    if (campo.tipo == TipoCampoLotto::Spunta) {
        casella->setGeometry(campo.x, 154, campo.larghezza, kAltezzaCasella);
        return;
    }
    const int altezza = campo.tipo == TipoCampoLotto::Memo ? kAltezzaMemo : kAltezzaCasella;
    casella->setGeometry(campo.x, kYCasella[campo.riga], campo.larghezza, altezza);
}

QHash<QString, QPushButton*> creaTitoli(QWidget* area, bool inserimento)
{
    QHash<QString, QPushButton*> titoli;
    for (const CampoLotto& campo : campiLotto()) {
        if (campo.tipo == TipoCampoLotto::Spunta)
            continue;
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

DescrizioniCodici creaDescrizioni(QWidget* area, QObject* telaio, QLineEdit* codiceArticolo, QLineEdit* codiceFornitore)
{
    DescrizioniCodici d{};
    d.StaticArticolo = new QLineEdit(area);
    d.StaticArticolo->setObjectName(QStringLiteral("StaticArticolo"));
    d.StaticFornitore = new QLineEdit(area);
    d.StaticFornitore->setObjectName(QStringLiteral("StaticFornitore"));
    for (QLineEdit* descrizione : {d.StaticArticolo, d.StaticFornitore}) {
        descrizione->setReadOnly(true);
        descrizione->setFocusPolicy(Qt::NoFocus);
        coloraSolaLettura(descrizione);
    }
    d.StaticArticolo->setGeometry(0, kYDescrizioni, 300, kAltezzaCasella);
    d.StaticFornitore->setGeometry(300, kYDescrizioni, 300, kAltezzaCasella);
    d.TimerArticolo = new QTimer(telaio);
    d.TimerArticolo->setObjectName(QStringLiteral("TimerArticolo"));
    d.TimerFornitore = new QTimer(telaio);
    d.TimerFornitore->setObjectName(QStringLiteral("TimerFornitore"));
    d.articolo = new DescrizioneCodice(TipoCodice::Articolo, codiceArticolo, d.StaticArticolo, d.TimerArticolo, telaio);
    d.fornitore = new DescrizioneCodice(TipoCodice::Fornitore, codiceFornitore, d.StaticFornitore, d.TimerFornitore, telaio);
    return d;
}

} // namespace lp
