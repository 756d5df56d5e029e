#pragma once
// The parameters the services object keeps in memory ("MemTabX"): a small in-memory table of
// named values, filled when the lock data module is created from the user parameters of
// TABPLEMORA ("Archivio", "BinDir", "TabTempDir").

#include <QString>

class QObject;

namespace lp {

class MemoryTable;

class ParametriMemoria {
public:
    // The table is a child of the owner, named "MemTabX", open and empty, with the fields Codice
    // (auto-increment), Tipo, Nome, Numero, Testo, Data, Memo, Livello1, Livello2, Utente.
    explicit ParametriMemoria(QObject* proprietario);

    MemoryTable* tabella() const { return MemTabX; }

    // Testo of the row whose Nome equals the name exactly (case counts); empty when there is none.
    QString GetV(const QString& nome);
    // Finds the row with that Tipo, Nome and Utente and sets its other values, or appends a row
    // with all nine. An empty text clears a numeric or date field; a date is "dd/MM/yyyy". A
    // value a field cannot hold raises DatabaseError and leaves no half-made row.
    void Inserisci(const QString& tipo, const QString& nome, const QString& numero, const QString& testo,
                   const QString& data, const QString& memo, const QString& livello1, const QString& livello2,
                   const QString& utente);

private:
    MemoryTable* MemTabX;
};

} // namespace lp
