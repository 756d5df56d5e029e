#pragma once
// The builder of the text listing's tables: the page table TESTATT (one record per page) and
// the line table RIGHET (one record per line, its text cut to 136 characters), local work tables
// in W + "STAMPE\TEXT\TESTATT" and W + "STAMPE\TEXT\RIGHET" under the working directory W. The
// builder holds both tables exclusively while it lives; when another user holds them it works on
// substitutes (TESTA01.DB, RIGHE01.DB, ...) and deletes those when it is destroyed. One builder
// per print command: created, filled, printed from, destroyed.

#include "output/report/ImpaginatoreListino.h"
#include "output/report/ListinoTesto.h"
#include "platform/LocalTable.h"

#include <QString>
#include <memory>

namespace lp {

class TGenTabStForm : private DestinazioneListino {
public:
    // Reads the lines per page ("RigheStampaQuery" of the company's section of the settings
    // file, 50 when missing or not a number), prepares both tables and writes the first page
    // with its header. Raises InOutError when a table cannot be created, claimed or written.
    TGenTabStForm(const QString& directoryLavoro, const QString& ditta, bool numeraPagine,
                  const TestataListino& testata, const QString& fileImpostazioni);
    ~TGenTabStForm() override;
    TGenTabStForm(const TGenTabStForm&) = delete;
    TGenTabStForm& operator=(const TGenTabStForm&) = delete;

    void AggiungiRiga(const QString& testo);
    void AggiungiPagina();
    void TerminaUltimaPagina();
    // (Re)create the tables in their folders, leaving them open.
    void CreaTestatT();
    void CreaRigheT();
    // Deletes the tables taken under a substitute name; the usual ones stay, to be emptied by
    // the next listing. Runs when the builder is destroyed.
    void FormDestroy() noexcept;

    LocalTable& TabTestatT() { return m_testatT; }
    LocalTable& TabRigheT() { return m_righeT; }
    int righePerPagina() const { return m_righePerPagina; }
    const QString& ditta() const { return m_ditta; }

    static const QString NomeTestatT;   // "TESTATT.DB"
    static const QString NomeRigheT;    // "RIGHET.DB"

private:
    void nuovaPagina(int numeroPagina) override;
    void nuovaRiga(int numeroPagina, int numeroRiga, const QString& testo) override;
    void preparaTabella(LocalTable& tabella, void (TGenTabStForm::*crea)());

    QString m_directoryLavoro;
    QString m_ditta;
    int m_righePerPagina = 50;
    LocalTable m_testatT;
    LocalTable m_righeT;
    std::unique_ptr<ImpaginatoreListino> m_impaginatore;
};

struct ParametriListino {
    QString directoryLavoro;      // W, followed directly by the tables' folder texts
    QString ditta;                // the settings section
    bool numeraPagine = true;
    QString fileImpostazioni;     // the suite's settings file
};

// The listing production of the print command: the header from the columns, the builder, every
// row of the source, the totals, the padding of the last page. The builder comes back with its
// tables open for printing.
std::unique_ptr<TGenTabStForm> CreaListinoTesto(const std::vector<ColonnaStampa>& colonne,
                                                const OpzioniListino& opzioni, const SorgenteRighe& sorgente,
                                                const ParametriListino& parametri);

} // namespace lp
