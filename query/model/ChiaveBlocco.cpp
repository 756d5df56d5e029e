/*
 * Checks a lock key and turns it into its stored text. ControllaChiave stops at the first rule
 * broken, MessaggioChiave words that outcome, and ChiaveCriptata mixes the bytes in a ring.
 */
#include "query/model/ChiaveBlocco.h"

#include <QStringList>

namespace query {

EsitoChiave ControllaChiave(const QString& chiave)
{
    if (chiave.isEmpty())
        return EsitoChiave::Vuota;
    if (chiave.size() != 6)
        return EsitoChiave::LunghezzaErrata;
    // The emptiness check above makes at(0) valid here.
    if (chiave.count(chiave.at(0)) == chiave.size())
        return EsitoChiave::CaratteriUguali;
    return EsitoChiave::Valida;
}

QString MessaggioChiave(EsitoChiave esito)
{
    switch (esito) {
    case EsitoChiave::Vuota:
        return QStringLiteral("Inserire una chiave");
    case EsitoChiave::LunghezzaErrata:
        return QStringLiteral("La chiave inserita deve essere composta da sei caratteri!");
    case EsitoChiave::CaratteriUguali:
        return QStringLiteral("Impossibile inserire una chiave con tutti i caratteri uguali!");
    case EsitoChiave::Valida:
        break;
    }
    return QString();
}

QString ChiaveCriptata(const QByteArray& caratteri)
{
    if (caratteri.size() != 6)
        return QString();
    const unsigned a = MascheraChiave;
    const unsigned b = static_cast<unsigned char>(~MascheraChiave);
    QStringList numeri;
    for (int i = 0; i < 6; ++i) {
        // The first character takes the last as its neighbour. The cast keeps bytes above 127 from
        // turning negative.
        const unsigned precedente = static_cast<unsigned char>(caratteri.at(i == 0 ? 5 : i - 1));
        const unsigned questo = static_cast<unsigned char>(caratteri.at(i));
        // With "F" (0x46) before "A" (0x41): 0x04 | 0x40 is 0x44, whose complement is 0xBB,
        // written "187". The final mask drops the high bits set by ~.
        numeri << QString::number(~((precedente & a) | (questo & b)) & 0xFFu);
    }
    return numeri.join(QLatin1Char(' '));
}

} // namespace query
