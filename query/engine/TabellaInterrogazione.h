#pragma once
// The interrogation table INTTMP in memory: Numero, Nome (LunghezzaNome characters), Mostra,
// Condizione (1024), in ascending order of Numero. While the program is not changing it itself
// (ModificaInterna), no row can be added and rows of kinds 9, 3, 8, 7 and 4 cannot be edited.

#include "platform/db/MemoryTable.h"
#include "query/model/RigaInterrogazione.h"

namespace query {

class TabellaInterrogazione : public lp::MemoryTable {
    Q_OBJECT
public:
    explicit TabellaInterrogazione(QObject* parent = nullptr);

    // The program itself is changing the table: the guards are lifted.
    bool ModificaInterna = false;
    void setModificaInterna(bool valore);
    // Condizione takes the user's typing only on a row the guard lets him edit.
    void AggiornaProtezione();

    // The fields by name: the user may move the grid's columns, and with them the fields' order.
    lp::Field* Numero() const { return findField(QStringLiteral("Numero")); }
    lp::Field* Nome() const { return findField(QStringLiteral("Nome")); }
    lp::Field* Mostra() const { return findField(QStringLiteral("Mostra")); }
    lp::Field* Condizione() const { return findField(QStringLiteral("Condizione")); }
    // A value of the row at a position (from 0), without moving.
    QVariant ValoreA(int posizione, const lp::Field* campo) const { return valueAt(posizione, campo->index()); }

    // Opens the table with one row per field name, numbered 1..n, shown, with no condition.
    void Riempi(const QStringList& nomiCampi);
    // The rows at the positions primo..ultimo (from 1, in table order), a pending edit posted first.
    RigheInterrogazione Righe(int primo = 1, int ultimo = -1);
    int MostraCorrente() const;
    // The guard: the current row may be edited by the user.
    bool RigaModificabile() const;
    // Appends a row numbered one above the last (ModificaInterna must be set by the caller).
    void AggiungiRiga(const QString& nome, int mostra, const QString& condizione);
    // Numero, Nome and Mostra: read-only for the user.
    void SegnaSolaLettura(bool solaLettura);

    bool canModify() const override;

protected:
    void initNewRecord(QVariantList& values) override;
};

// Lifts the read-only marks of Numero, Nome and Mostra while the program changes them, and sets
// them again at the end.
class ScritturaCampiFissi {
public:
    explicit ScritturaCampiFissi(TabellaInterrogazione& tabella) : m_tabella(tabella) { m_tabella.SegnaSolaLettura(false); }
    ~ScritturaCampiFissi() { m_tabella.SegnaSolaLettura(true); }
    ScritturaCampiFissi(const ScritturaCampiFissi&) = delete;
    ScritturaCampiFissi& operator=(const ScritturaCampiFissi&) = delete;

private:
    TabellaInterrogazione& m_tabella;
};

} // namespace query
