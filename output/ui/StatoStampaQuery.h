#pragma once
// What the query window keeps of printing between print commands: the print font FontStampa,
// the kind of the last definition or dispatch TipoStampaCorrente, CiSonoTotali of the last
// advanced definition, and the title, notes, page-numbering and extended-memo flags the dialog
// filled. One per query window, owned by it (ReportAggiornato is the window's own field).

#include "output/report/DefinizioneReportLST.h"

#include <QObject>

namespace query {
class TIBLQueryForm;
}

namespace lp {

class StatoStampaQuery : public QObject {
    Q_OBJECT
public:
    // The window's state, made with its start values on first use.
    static StatoStampaQuery& di(query::TIBLQueryForm& finestra);

    lp::FontStampa FontStampa;
    int TipoStampaCorrente = 0;
    bool CiSonoTotali = false;
    QString Titolo;
    QString Note;
    bool NumeraPagine = true;
    bool MemoEstesi = false;

private:
    explicit StatoStampaQuery(QObject* finestra);
};

} // namespace lp
