#include "services/ParametriMemoria.h"

#include "platform/db/Field.h"
#include "platform/db/MemoryTable.h"

namespace lp {

ParametriMemoria::ParametriMemoria(QObject* proprietario)
    : MemTabX(new MemoryTable(proprietario))
{
    MemTabX->setObjectName(QStringLiteral("MemTabX"));
    MemTabX->addFieldDef(QStringLiteral("Codice"), FieldKind::AutoInc);
    MemTabX->addFieldDef(QStringLiteral("Tipo"), FieldKind::String, 10);
    MemTabX->addFieldDef(QStringLiteral("Nome"), FieldKind::String, 64);
    MemTabX->addFieldDef(QStringLiteral("Numero"), FieldKind::LargeInt);
    MemTabX->addFieldDef(QStringLiteral("Testo"), FieldKind::String, 128);
    MemTabX->addFieldDef(QStringLiteral("Data"), FieldKind::Date);
    MemTabX->addFieldDef(QStringLiteral("Memo"), FieldKind::Memo);
    MemTabX->addFieldDef(QStringLiteral("Livello1"), FieldKind::SmallInt);
    MemTabX->addFieldDef(QStringLiteral("Livello2"), FieldKind::SmallInt);
    MemTabX->addFieldDef(QStringLiteral("Utente"), FieldKind::SmallInt);
    MemTabX->open();
}

QString ParametriMemoria::GetV(const QString& nome)
{
    if (!MemTabX->locate(QStringLiteral("Nome"), {nome}))
        return QString();
    return MemTabX->fieldByName(QStringLiteral("Testo"))->asString();
}

void ParametriMemoria::Inserisci(const QString& tipo, const QString& nome, const QString& numero,
                                 const QString& testo, const QString& data, const QString& memo,
                                 const QString& livello1, const QString& livello2, const QString& utente)
{
    const bool trovata = MemTabX->locate(QStringLiteral("Tipo;Nome;Utente"), {tipo, nome, utente});
    if (trovata)
        MemTabX->edit();
    else
        MemTabX->append();
    try {
        if (!trovata) {
            MemTabX->fieldByName(QStringLiteral("Tipo"))->setAsString(tipo);
            MemTabX->fieldByName(QStringLiteral("Nome"))->setAsString(nome);
            MemTabX->fieldByName(QStringLiteral("Utente"))->setAsString(utente);
        }
        MemTabX->fieldByName(QStringLiteral("Numero"))->setAsString(numero);
        MemTabX->fieldByName(QStringLiteral("Testo"))->setAsString(testo);
        MemTabX->fieldByName(QStringLiteral("Data"))->setAsString(data);
        MemTabX->fieldByName(QStringLiteral("Memo"))->setAsString(memo);
        MemTabX->fieldByName(QStringLiteral("Livello1"))->setAsString(livello1);
        MemTabX->fieldByName(QStringLiteral("Livello2"))->setAsString(livello2);
        MemTabX->post();
    } catch (...) {
        // A value the field cannot hold leaves no half-made row behind.
        MemTabX->cancel();
        throw;
    }
}

} // namespace lp
