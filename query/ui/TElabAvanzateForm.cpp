/*
 * Offers the advanced query operations as buttons and turns the pressed one into a command for the
 * caller. Each command button passes its own refusal condition to scegli, which either shows the
 * refusal and leaves the dialog open, or stores the command and closes. The conditions rest on the
 * two flags given at construction.
 */
#include "query/ui/TElabAvanzateForm.h"

#include "platform/Dialogs.h"
#include "query/model/BloccoQuery.h"
#include "query/ui/StanzaTesto.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace query {

namespace {
QPushButton* bottone(QWidget* parent, QVBoxLayout* l, const char* nome, const QString& testo)
{
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(QLatin1String(nome));
    // Without this, QDialog could let Enter press one of these buttons by default.
    b->setAutoDefault(false);
    // The longest caption, "Affiancamento tramite UNION", has a character's room on each side.
    b->setMinimumWidth(StanzaTesto(*b) + 2 * b->fontMetrics().averageCharWidth());
    l->addWidget(b);
    return b;
}
} // namespace

TElabAvanzateForm::TElabAvanzateForm(const QString& ditta, bool bloccata, bool affiancata, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ElabAvanzateForm"));
    setWindowTitle(QStringLiteral("Elaborazioni avanzate - Ditta: ") + ditta);
    auto* l = new QVBoxLayout(this);
    ButtonCampiVisibili = bottone(this, l, "ButtonCampiVisibili", QStringLiteral("&Campi visibili"));
    ButtonBloccaQuery = bottone(this, l, "ButtonBloccaQuery", QStringLiteral("&Blocca Query"));
    ButtonQueryAffiancata = bottone(this, l, "ButtonQueryAffiancata", QStringLiteral("Affiancamento tramite UNION"));
    ButtonTogliQueryAffiancata = bottone(this, l, "ButtonTogliQueryAffiancata", QStringLiteral("&Togli query affiancata"));
    ButtonChiudi = bottone(this, l, "ButtonChiudi", QStringLiteral("Ch&iudi"));
    // The lambdas copy bloccata and affiancata, so the checks use the state at construction. With
    // bloccata true and affiancata false, this button and the UNION removal are refused, while the
    // lock and the UNION addition go through.
    connect(ButtonCampiVisibili, &QPushButton::clicked, this, [=, this] {
        scegli(ComandoAvanzato::CampiVisibili, bloccata, MessaggioQueryBloccata());
    });
    connect(ButtonBloccaQuery, &QPushButton::clicked, this, [=, this] {
        scegli(ComandoAvanzato::BloccaQuery, affiancata, QStringLiteral("Attenzione: operazione non possibile, la Query è affiancata!"));
    });
    connect(ButtonQueryAffiancata, &QPushButton::clicked, this, [=, this] {
        scegli(ComandoAvanzato::QueryAffiancata, !bloccata,
               QStringLiteral("Attenzione: operazione non possibile, la Query deve essere bloccata!"));
    });
    connect(ButtonTogliQueryAffiancata, &QPushButton::clicked, this, [=, this] {
        scegli(ComandoAvanzato::TogliQueryAffiancata, !affiancata,
               QStringLiteral("Attenzione: operazione non possibile, la Query deve avere almeno un affiancamento!"));
    });
    connect(ButtonChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

// Comando is set before accept, so it is ready when the dialog returns. After a refusal or Chiudi
// it remains Nessuno.
void TElabAvanzateForm::scegli(ComandoAvanzato comando, bool rifiutato, const QString& messaggio)
{
    if (rifiutato) {
        lp::showMessage(messaggio, this);
        return;
    }
    Comando = comando;
    accept();
}

} // namespace query
