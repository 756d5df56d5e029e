/*
 * Reads and rewrites the decimal digits packed in a column code. Everything passes through
 * cinqueCifre, so sign and higher digits are ignored.
 */
#include "query/model/CodiciColonna.h"

namespace query {

namespace {
int cinqueCifre(int codice)
{
    // The remainder is taken before the sign is changed, so even the smallest int can be negated:
    // -123456 gives 23456.
    const int c = codice % 100000;
    return c < 0 ? -c : c;
}
int componi(int d1, int posizione, int d4, int d5) { return d1 * 10000 + posizione * 100 + d4 * 10 + d5; }
} // namespace

QString CifreCodice(int codice) { return QStringLiteral("%1").arg(cinqueCifre(codice), 5, 10, QLatin1Char('0')); }

bool OrdinamentoDecrescente(int codice) { return cinqueCifre(codice) / 10000 == 1; }

// For 10312, dividing by 100 gives 103, and the remainder 3 is the position.
int EstraiPosizioneOrdinamento(int codice) { return cinqueCifre(codice) / 100 % 100; }

bool ControlloSuTotali(int codice) { return cinqueCifre(codice) / 10 % 10 == 1; }

int TipoRaggruppamento(int codice) { return cinqueCifre(codice) % 10; }

int AggTipoRaggruppamento(int codice, int tipo)
{
    const int c = cinqueCifre(codice);
    return c - c % 10 + tipo % 10;
}

int ProssimoRaggruppamento(int tipo)
{
    switch (tipo) {
    case 0: return 1;
    case 1: return 2;
    default: return 0;
    }
}

int CodiceAggiornato(int vecchio, int posizione, bool decrescente, bool totali)
{
    const int c = cinqueCifre(vecchio);
    // Position 3, descending, with totals and an old last digit of 2 gives 10312.
    if (posizione > 0)
        return componi(decrescente ? 1 : 0, posizione % 100, totali ? 1 : 0, c % 10);
    return componi(0, 0, totali ? 1 : 0, c % 10);
}

} // namespace query
