#pragma once
// The designer's text objects: their list, "Aggiungi testo" and "Elimina testo", and the chosen
// one's text, font and position, edited in place in the definition.

#include "engines/cm32l6/DefinizioneLista.h"

#include <QGroupBox>

class QCheckBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace cm32l6 {

class PannelloTesti : public QGroupBox {
    Q_OBJECT
public:
    // The definition outlives the panel.
    PannelloTesti(DefinizioneLista& definizione, QWidget* genitore);
    // Shows the chosen object's values (again, after the page changed under it).
    void mostra();

signals:
    // A text object was added, removed or changed.
    void cambiato();

private:
    void aggiungiNuovoTesto();
    void eliminaTestoCorrente();
    void testoCambiato();
    void posizioneCambiata();

    DefinizioneLista& m_d;
    bool m_riempiendo = false;
    QListWidget* m_testi = nullptr;
    QLineEdit* m_testo = nullptr;
    QFontComboBox* m_font = nullptr;
    QSpinBox* m_punti = nullptr;
    QCheckBox* m_grassetto = nullptr;
    QCheckBox* m_corsivo = nullptr;
    QDoubleSpinBox* m_sinistra = nullptr;
    QDoubleSpinBox* m_alto = nullptr;
    QDoubleSpinBox* m_larghezzaTesto = nullptr;
    QDoubleSpinBox* m_altezzaTesto = nullptr;
    QString m_famigliaMostrata;   // what the font box showed for the text's own font name
};

} // namespace cm32l6
