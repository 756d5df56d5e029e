#pragma once
// "Elaborazioni avanzate - Ditta: <company>": its buttons close it with a command the query
// window then carries out; a refused button shows its message and the dialog stays open.

#include <QDialog>

class QPushButton;

namespace query {

enum class ComandoAvanzato { Nessuno, CampiVisibili, BloccaQuery, QueryAffiancata, TogliQueryAffiancata };

class TElabAvanzateForm : public QDialog {
    Q_OBJECT
public:
    TElabAvanzateForm(const QString& ditta, bool bloccata, bool affiancata, QWidget* parent = nullptr);

    QPushButton* ButtonCampiVisibili;
    QPushButton* ButtonBloccaQuery;
    QPushButton* ButtonQueryAffiancata;
    QPushButton* ButtonTogliQueryAffiancata;
    QPushButton* ButtonChiudi;
    ComandoAvanzato Comando = ComandoAvanzato::Nessuno;

private:
    void scegli(ComandoAvanzato comando, bool rifiutato, const QString& messaggio);
};

} // namespace query
