#include "output/report/CampiReportLST.h"

#include "platform/Conversions.h"
#include "query/model/CodiciColonna.h"

#include <QLocale>

namespace lp {

QString GiornoSerialeLST(const QDate& data)
{
    if (!data.isValid())
        return QString();
    return QString::number(dateToSerial(data));
}

QString NumeroLST(long double valore)
{
    QString testo = QString::number(double(valore), 'f', 6);
    while (testo.endsWith(QLatin1Char('0')))
        testo.chop(1);
    if (testo.endsWith(QLatin1Char('.')))
        testo.chop(1);
    if (testo == QLatin1String("-0"))
        testo = QStringLiteral("0");
    testo.replace(QLatin1Char('.'), QLatin1Char(','));
    return testo;
}

bool ColonnaNumericaLST(FieldKind tipo)
{
    return tipo == FieldKind::SmallInt || tipo == FieldKind::Integer || tipo == FieldKind::Float
        || tipo == FieldKind::BCD;
}

int TipoCampoAvanzato(FieldKind tipo)
{
    if (ColonnaNumericaLST(tipo))
        return TipoLLNumero;
    if (tipo == FieldKind::Boolean)
        return TipoLLBooleano;
    if (tipo == FieldKind::Date)
        return TipoLLData;
    return TipoLLTesto;
}

namespace {

bool ColonnaConTotale(const ColonnaStampa& c) { return ColonnaTotalizzabile(c.tipo) && query::ControlloSuTotali(c.codice); }

} // namespace

bool CiSonoTotaliDi(const std::vector<ColonnaStampa>& colonne, bool vistaRecord)
{
    if (vistaRecord)
        return false;
    for (const ColonnaStampa& c : colonne)
        if (c.visibile && ColonnaConTotale(c))
            return true;
    return false;
}

CampiLST VariabiliLSTAvanzata(bool numeraPagine, const QString& titolo, const QString& note)
{
    return {{QStringLiteral("NumeraPagine"), numeraPagine ? QStringLiteral("Si") : QStringLiteral("No"), TipoLLTesto},
            {QStringLiteral("Titolo"), titolo, TipoLLTesto},
            {QStringLiteral("Note"), note, TipoLLTesto}};
}

CampiLST CampiLSTAvanzata(const std::vector<ColonnaStampa>& colonne, const RigaCampiLST* riga,
                          const StatoCampiLST& stato, TotaliColonne& totali)
{
    if (stato.tipoStampaCorrente == 1)
        return {{QStringLiteral("Descrizione"), QStringLiteral("Riga di prova"), TipoLLTesto}};
    const auto valore = [&](size_t i) -> const ValoreCampoLST* {
        return riga && i < riga->size() ? &(*riga)[i] : nullptr;
    };
    CampiLST campi;
    for (size_t i = 0; i < colonne.size(); ++i) {
        const ColonnaStampa& c = colonne[i];
        const ValoreCampoLST* v = valore(i);
        const int tipo = TipoCampoAvanzato(c.tipo);
        QString contenuto;
        if (v)
            contenuto = tipo == TipoLLData ? GiornoSerialeLST(v->data) : v->testo;
        campi.push_back({c.nome, contenuto, tipo});
    }
    // Past the last row without totals the row kind is defined empty: no line of the definition
    // prints it, and an empty result still meets a definition that names "TipoRiga".
    if (riga)
        campi.push_back({QStringLiteral("TipoRiga"), QStringLiteral("DETTAGLI"), TipoLLTesto});
    else
        campi.push_back({QStringLiteral("TipoRiga"), stato.ciSonoTotali ? QStringLiteral("TOTALI") : QString(), TipoLLTesto});
    const size_t conTotale = std::min(colonne.size(), size_t(NumeroTotaliColonne));
    if (stato.ciSonoTotali)
        for (size_t i = 0; i < conTotale; ++i) {
            if (!ColonnaConTotale(colonne[i]))
                continue;
            if (const ValoreCampoLST* v = valore(i))
                totali[i] += v->numero;
            campi.push_back({QStringLiteral("Totale.") + colonne[i].nome, NumeroLST(totali[i]), TipoLLNumero});
        }
    if (stato.design)
        for (size_t i = 0; i < colonne.size(); ++i) {
            if (!ColonnaConTotale(colonne[i]))
                continue;
            const ValoreCampoLST* v = valore(i);
            campi.push_back({QStringLiteral("Totale.") + colonne[i].nome, v ? v->testo : QString(), TipoLLNumero});
        }
    return campi;
}

CampiLST CampiRecordListino(const std::vector<LocalColumn>& colonne, const QVariantList& record)
{
    CampiLST campi;
    for (size_t i = 0; i < colonne.size(); ++i) {
        const LocalColumn& c = colonne[i];
        const QVariant v = record.value(qsizetype(i));
        CampoLST campo{c.name, QString(), TipoLLTesto};
        switch (c.kind) {
        case FieldKind::SmallInt:
        case FieldKind::Integer:
        case FieldKind::Float:
            campo.tipo = TipoLLNumero;
            if (!v.isNull())
                campo.contenuto = NumeroLST(v.toDouble());
            break;
        case FieldKind::Boolean:
            campo.tipo = TipoLLBooleano;
            if (!v.isNull())
                campo.contenuto = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
            break;
        case FieldKind::Date:
            campo.tipo = TipoLLData;
            campo.contenuto = GiornoSerialeLST(v.toDate());
            break;
        default:
            campo.contenuto = v.toString();
            break;
        }
        campi.push_back(campo);
    }
    return campi;
}

} // namespace lp
