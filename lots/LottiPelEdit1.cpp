/*
 * Builds the read-only page of a lot and binds it to the window's list. The constructor walks the
 * field table of campiLotto(), creates one data-aware box per entry and files it in m_caselle
 * under its column name. setLista later goes through that hash and uses the same key as the box's
 * data field, so the boxes have no data set until it is called. The command buttons are created
 * here, but their clicks are not connected here.
 */
#include "lots/LottiPelEdit1.h"

#include "controls/TDBEditData.h"
#include "lots/model/CampiLotto.h"
#include "lots/DescrizioneCodice.h"
#include "lots/TelaioLotto.h"
#include "platform/DataAwareControls.h"
#include "platform/DataSource.h"

#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace lp {

TLottiPelEdit1Frame::TLottiPelEdit1Frame(QWidget* parent) : TelaioLotto(parent)
{
    QWidget* area = m_area;
    creaTitoli(area, false);

    for (const CampoLotto& campo : campiLotto()) {
        const QString nome = QString::fromLatin1(campo.nomeControllo);
        QWidget* casella = nullptr;
        switch (campo.tipo) {
        case TipoCampoLotto::Data: {
            auto* data = new TDBEditData(area);
            data->setReadOnly(true);
            casella = data;
            break;
        }
        case TipoCampoLotto::Spunta: {
            auto* spunta = new DBCheckBox(QString::fromUtf8(campo.titoloConsultazione), area);
            spunta->readOnly = true;
            casella = spunta;
            break;
        }
        case TipoCampoLotto::Memo: {
            auto* memo = new DBMemo(area);
            memo->setReadOnly(true);
            casella = memo;
            break;
        }
        // The remaining types, among them the ID, the codes, the numbers and the preset choices,
        // need only a plain edit here, because nothing is picked or typed on this page.
        default: {
            auto* edit = new DBEdit(area);
            edit->setReadOnly(true);
            casella = edit;
            break;
        }
        }
        casella->setObjectName(nome);
        // Read-only alone would still let a click or Tab enter the box, so the focus is refused as
        // well.
        casella->setFocusPolicy(Qt::NoFocus);
        if (campo.tipo != TipoCampoLotto::Spunta)
            coloraSolaLettura(casella);
        posizionaCasella(casella, campo);
        m_caselle.insert(QString::fromLatin1(campo.colonna), casella);
    }
    // The casts are unchecked: both columns must stay in the field table with a type that the
    // switch turns into a line edit. They come before creaDescrizioni, which takes the two
    // pointers.
    EditArticolo = static_cast<QLineEdit*>(m_caselle.value(QStringLiteral("CODICEARTICOLO")));
    EditFornitore = static_cast<QLineEdit*>(m_caselle.value(QStringLiteral("CODICEFORNITORE")));

    creaDescrizioni(EditArticolo, EditFornitore);

    QWidget* comandi = m_comandi;
    ButtonNuovo = creaComando(comandi, "ButtonNuovo", QStringLiteral("&Nuovo"), 0);
    ButtonElimina = creaComando(comandi, "ButtonElimina", QStringLiteral("&Elimina"), 1);
    ButtonEdit = creaComando(comandi, "ButtonEdit", QStringLiteral("Edit &X"), 2);
    ButtonMettiInUso = creaComando(comandi, "ButtonMettiInUso", QStringLiteral("Metti in uso"), 3);
    ButtonChiudi = creaComando(comandi, "ButtonChiudi", QStringLiteral("&Chiudi"), 4);
    ButtonAggiorna = new QToolButton(comandi);
    ButtonAggiorna->setObjectName(QStringLiteral("ButtonAggiorna"));
    ButtonAggiorna->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    ButtonAggiorna->setToolTip(QStringLiteral("Aggiorna"));
    ButtonAggiorna->setGeometry(72, 140, 28, 28);
}

void TLottiPelEdit1Frame::setLista(DataSet* lista)
{
    SourceLottiPel->setDataSet(lista);
    // The box classes are tried one by one because the two setters are called on the concrete
    // class. A new kind of box in the constructor needs its own branch here, or it stays unbound.
    for (auto it = m_caselle.constBegin(); it != m_caselle.constEnd(); ++it) {
        QWidget* c = it.value();
        if (auto* e = qobject_cast<DBEdit*>(c)) {
            e->setDataSet(lista);
            e->setDataField(it.key());
        } else if (auto* d = qobject_cast<TDBEditData*>(c)) {
            d->setDataSet(lista);
            d->setDataField(it.key());
        } else if (auto* m = qobject_cast<DBMemo*>(c)) {
            m->setDataSet(lista);
            m->setDataField(it.key());
        } else if (auto* k = qobject_cast<DBCheckBox*>(c)) {
            k->setDataSet(lista);
            k->setDataField(it.key());
        }
    }
}

void TLottiPelEdit1Frame::AbilitaControlli(bool abilitati)
{
    for (QPushButton* b : {ButtonNuovo, ButtonElimina, ButtonEdit, ButtonChiudi})
        b->setEnabled(abilitati);
}

} // namespace lp
