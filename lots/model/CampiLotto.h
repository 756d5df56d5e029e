#pragma once
// The field layout shared by the lot window's two frames: one caption button and one box per
// column of LOTTIPEL, on five rows, plus the preset values of the drop-down boxes.

#include <QString>
#include <QStringList>
#include <vector>

namespace lp {

enum class TipoCampoLotto { Testo, Intero, Decimale, Data, Scelta, Spunta, Memo, Codice, Id };

struct CampoLotto {
    const char* colonna;            // column of LOTTIPEL
    const char* nomeControllo;      // the edit frame's box ("EditNumeroContratto")
    const char* nomeBottone;        // the caption button above it
    const char* titoloConsultazione;
    const char* titoloInserimento;
    TipoCampoLotto tipo;
    int riga;                       // 0..4
    int x;
    int larghezza;
    int lunghezzaMassima;           // text columns; 0 otherwise
};

// In the order of the table's columns.
const std::vector<CampoLotto>& campiLotto();
const CampoLotto* campoLotto(const QString& colonna);

// y of the caption buttons and of the boxes of each row.
constexpr int kYBottone[] = {0, 47, 94, 141, 188};
constexpr int kYCasella[] = {22, 69, 116, 163, 210};
constexpr int kAltezzaBottone = 21;
constexpr int kAltezzaCasella = 24;
constexpr int kAltezzaMemo = 94;
constexpr int kYDescrizioni = 234;
constexpr int kLarghezzaPannelloComandi = 100;
constexpr int kAltezzaComando = 28;

QStringList presetScaccoPeso();
QStringList presetCaricatore();
QStringList presetTipologia();
QStringList presetSelezione();
QStringList presetStatus();

} // namespace lp
