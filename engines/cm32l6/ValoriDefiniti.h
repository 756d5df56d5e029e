#pragma once
// The variables or the fields of a job: each name as the program defined it (its letter case
// kept for the designer's list), found regardless of letter case, with its value. The program
// defines the same names row after row, in the same order: a name comes back from its bytes
// without being read again, and a content equal to the one before keeps the value read then.

#include "engines/cm32l6/Valore.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace cm32l6 {

class ValoriDefiniti {
public:
    // Every name forgotten.
    void svuota();
    // A name (its first 256 bytes) and its content (null: empty) as the library's calls pass
    // them, read by the type code (valoreDefinito).
    void definisci(const char* nome, const char* contenuto, int tipo);
    // The value of a name in any letter case, or null.
    const Valore* trova(const QString& nome) const;
    // The names as defined.
    QStringList nomi() const;

private:
    struct Voce {
        std::string byte;        // the name as passed
        QString nome;
        std::string contenuto;   // the content as passed and its type, for the value read from them
        int tipo = 0;
        bool contenutoLetto = false;
        Valore valore;
    };
    size_t voce(const char* nome, size_t lunghezza);

    std::vector<Voce> m_voci;
    QHash<QString, size_t> m_indice;   // lower-case name -> its voce
    size_t m_prossima = 0;             // the voce the next definition is expected to name
};

} // namespace cm32l6
