#pragma once
// The dialog "Ordinamento e Totali": the result's fields in four lists ("Campi disponibili:"
// with "Chiave:", "Campi numerici:" with "Campi con totali:"), a double click moving the selected
// entry to the end of its partner list, and the criterion "Crescente" / "Decrescente". "Ch&iudi"
// closes it without changes; "&Aggiorna" recomputes the codes and accepts.

#include "query/model/OrdinamentoRisultato.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace query {

class TOrdTotForm : public QDialog {
    Q_OBJECT
public:
    TOrdTotForm(std::vector<CampoRisultato> campi, QWidget* parent = nullptr);

    QListWidget* ListDisponibili;
    QListWidget* ListChiave;
    QListWidget* ListNumerici;
    QListWidget* ListTotali;
    QListWidget* ListCriterio;
    QPushButton* ButtonChiudi;
    QPushButton* ButtonAggiorna;

    static QString MessaggioTroppiCampi() { return QStringLiteral("Attenzione: Troppi campi in Chiave di ordinamento"); }

    // The codes of the fields after "&Aggiorna", in field-definition order.
    const std::vector<int>& Codici() const { return m_codici; }

private:
    void sposta(QListWidget* da, QListWidget* a);
    void aggiorna();
    static std::vector<int> posti(const QListWidget* lista);

    std::vector<CampoRisultato> m_campi;
    std::vector<int> m_codici;
};

} // namespace query
