#pragma once
// The data lines of one text export put together straight into the file's bytes: each column's
// cell rule and the separator's bytes are found once, then every row's line is appended as
// RigaDatiEsportazione gives it. An edit text that the source gives as bytes goes into the line
// without a text in between.

#include "output/model/ColonnaEsportazione.h"

#include <QByteArray>
#include <vector>

namespace lp {

enum class RegolaCella;

class CompositoreRigheEsportazione {
public:
    CompositoreRigheEsportazione(const std::vector<ColonnaEsportazione>& colonne,
                                 const ImpostazioniEsportazioneTesto& impostazioni);

    // Appends the row's line, ended by CR LF, to out; valori has one entry per column.
    void aggiungi(QByteArray& out, const std::vector<ValoreEsportazione>& valori) const;

private:
    // A visible column's cell: its column, its rule, W, and whether the separator follows it
    // (every column but the statement's last one).
    struct Cella {
        size_t colonna;
        RegolaCella regola;
        int larghezza;
        bool separatore;
    };
    qsizetype scriviByte(char* d, const Cella& cella, QByteArrayView testo) const;

    const std::vector<ColonnaEsportazione>& m_colonne;
    const ImpostazioniEsportazioneTesto& m_impostazioni;
    std::vector<Cella> m_celle;
    QByteArray m_separatore;   // as the line holds it: Windows-1252, "?" for what it cannot hold
    qsizetype m_spazio = 0;    // the most a line's cells given as bytes take, with CR LF
};

} // namespace lp
