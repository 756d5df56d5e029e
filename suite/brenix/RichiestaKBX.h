#pragma once
// The request document of the suite's search form: which table to search, the codes under which
// the form and its grid keep their place and layout, the columns shown with their captions, the
// column whose value is returned, and the row to start on.

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace brenix {

struct RichiestaKBX {
    QString NomeTabella;
    int CodiceProgettoForm = 0;
    int SituazioneForm = 0;
    int CodiceProgetto = 0;
    int SituazioneKBXGrid = 0;
    std::vector<std::pair<QString, QString>> CampiRic;   // (Nome, Etichetta)
    std::vector<QString> CampiRitorno;
    std::vector<std::pair<QString, QString>> PosizionaCampo;   // (NomeCampo, ValoreCampo)
};

// The request, or nothing when the document is not well formed or names a table or a column that
// is not a plain name of the database.
std::optional<RichiestaKBX> leggiRichiesta(const QByteArray& documento);

// The situation code under which the search grid keeps the user's layout of this table. The
// callers send one grid code for every table they search (the lot frames send 4 for articles and
// suppliers alike): each table gets a code of its own, SituazioneKBXGrid * 1000 + a number of
// 1 to 999 taken from the table's name, so that the layouts of two tables never mix.
int situazioneGrigliaTabella(const RichiestaKBX& richiesta);

// A plain name of the database: letters, digits, "_" and "$", starting with a letter.
bool nomeSemplice(const QString& nome);

} // namespace brenix
