/*
 * Lets the user edit the text objects of a definition, writing each change straight into it. Row i
 * of the list widget stands for m_d.testi[i], so both are added to and removed from together.
 * Choosing a row leads to mostra, which fills the editors; a change in an editor leads to
 * testoCambiato or posizioneCambiata, which write back and emit cambiato. The flag m_riempiendo
 * separates the two directions: while it is set, signals raised by the panel's own filling are not
 * taken for edits.
 */
#include "engines/cm32l6/PannelloTesti.h"

#include "engines/cm32l6/ModificheLista.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace cm32l6 {

namespace {
QPushButton* bottone(const QString& testo, const char* nome, QWidget* genitore)
{
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(QLatin1String(nome));
    // In a dialog a push button is an auto-default one, so Enter pressed in a text field could
    // trigger it.
    b->setAutoDefault(false);
    return b;
}

QDoubleSpinBox* millimetriBox(const char* nome, QWidget* genitore)
{
    auto* s = new QDoubleSpinBox(genitore);
    s->setObjectName(QLatin1String(nome));
    // One decimal is a step of 100 units of the definition, which counts thousandths of a
    // millimetre.
    s->setDecimals(1);
    s->setRange(0, 2000);
    s->setSuffix(QStringLiteral(" mm"));
    return s;
}
} // namespace

PannelloTesti::PannelloTesti(DefinizioneLista& definizione, QWidget* genitore)
    : QGroupBox(QStringLiteral("Testi"), genitore), m_d(definizione)
{
    auto* formaTesti = new QFormLayout(this);
    auto* rigaLista = new QHBoxLayout;
    m_testi = new QListWidget(this);
    m_testi->setObjectName(QStringLiteral("ListaTesti"));
    m_testi->setMaximumHeight(80);
    // The rows go in before any signal is connected and in the order of m_d.testi, on which the
    // row numbers rely. An object without lines is listed under its name.
    for (const OggettoTesto& o : m_d.testi)
        m_testi->addItem(o.righe.empty() ? o.nome : o.righe.front().testo);
    auto* comandiTesti = new QVBoxLayout;
    auto* aggiungiTesto_ = bottone(QStringLiteral("Aggiungi &testo"), "ButtonAggiungiTesto", this);
    auto* eliminaTesto_ = bottone(QStringLiteral("Eli&mina testo"), "ButtonEliminaTesto", this);
    comandiTesti->addWidget(aggiungiTesto_);
    comandiTesti->addWidget(eliminaTesto_);
    comandiTesti->addStretch();
    rigaLista->addWidget(m_testi, 1);
    rigaLista->addLayout(comandiTesti);
    formaTesti->addRow(rigaLista);
    m_testo = new QLineEdit(this);
    m_testo->setObjectName(QStringLiteral("EditTesto"));
    formaTesti->addRow(QStringLiteral("Testo:"), m_testo);
    auto* rigaFont = new QHBoxLayout;
    m_font = new QFontComboBox(this);
    m_font->setObjectName(QStringLiteral("ComboFont"));
    m_punti = new QSpinBox(this);
    m_punti->setObjectName(QStringLiteral("SpinPunti"));
    m_punti->setRange(4, 96);
    m_grassetto = new QCheckBox(QStringLiteral("&Grassetto"), this);
    m_grassetto->setObjectName(QStringLiteral("CheckGrassetto"));
    m_corsivo = new QCheckBox(QStringLiteral("&Corsivo"), this);
    m_corsivo->setObjectName(QStringLiteral("CheckCorsivo"));
    rigaFont->addWidget(m_font, 1);
    rigaFont->addWidget(m_punti);
    rigaFont->addWidget(m_grassetto);
    rigaFont->addWidget(m_corsivo);
    formaTesti->addRow(QStringLiteral("Font:"), rigaFont);
    auto* rigaPosizione = new QHBoxLayout;
    m_sinistra = millimetriBox("SpinSinistra", this);
    m_alto = millimetriBox("SpinAlto", this);
    m_larghezzaTesto = millimetriBox("SpinLarghezzaTesto", this);
    m_altezzaTesto = millimetriBox("SpinAltezzaTesto", this);
    for (auto [etichetta, box] : {std::pair{"Da sinistra", m_sinistra}, std::pair{"dall'alto", m_alto},
                                  std::pair{"largo", m_larghezzaTesto}, std::pair{"alto", m_altezzaTesto}}) {
        rigaPosizione->addWidget(new QLabel(QString::fromUtf8(etichetta), this));
        rigaPosizione->addWidget(box);
    }
    rigaPosizione->addStretch();
    formaTesti->addRow(QStringLiteral("Posizione:"), rigaPosizione);

    connect(m_testi, &QListWidget::currentRowChanged, this, &PannelloTesti::mostra);
    connect(aggiungiTesto_, &QPushButton::clicked, this, &PannelloTesti::aggiungiNuovoTesto);
    connect(eliminaTesto_, &QPushButton::clicked, this, &PannelloTesti::eliminaTestoCorrente);
    // textEdited is raised by typing only, not by setText. The signals of the other editors also
    // come when mostra sets a value, which is why testoCambiato looks at m_riempiendo.
    connect(m_testo, &QLineEdit::textEdited, this, &PannelloTesti::testoCambiato);
    connect(m_font, &QFontComboBox::currentFontChanged, this, &PannelloTesti::testoCambiato);
    connect(m_punti, &QSpinBox::valueChanged, this, &PannelloTesti::testoCambiato);
    connect(m_grassetto, &QCheckBox::toggled, this, &PannelloTesti::testoCambiato);
    connect(m_corsivo, &QCheckBox::toggled, this, &PannelloTesti::testoCambiato);
    for (QDoubleSpinBox* box : {m_sinistra, m_alto, m_larghezzaTesto, m_altezzaTesto})
        connect(box, &QDoubleSpinBox::valueChanged, this, &PannelloTesti::posizioneCambiata);
    // Choosing the first row raises currentRowChanged and so fills the editors. An empty list
    // raises nothing, so mostra is called directly to disable them.
    if (m_testi->count())
        m_testi->setCurrentRow(0);
    else
        mostra();
}

void PannelloTesti::aggiungiNuovoTesto()
{
    // The new object goes to the end of m_d.testi and its row to the end of the list, so i is
    // right for both. It is created with one line, which makes front() valid here.
    const int i = aggiungiTesto(m_d, costanteTesto(m_d, QStringLiteral("Nuovo testo")));
    m_testi->addItem(m_d.testi[size_t(i)].righe.front().testo);
    // The editors are filled through the row change, so this comes before the selection: selectAll
    // has to find the new text already in the field.
    m_testi->setCurrentRow(i);
    m_testo->setFocus();
    m_testo->selectAll();
    emit cambiato();
}

void PannelloTesti::eliminaTestoCorrente()
{
    const int i = m_testi->currentRow();
    // With no row chosen i is -1, which eliminaTesto refuses, and nothing is touched.
    if (!eliminaTesto(m_d, i))
        return;
    // Taking the row out can change the current row while the removal is under way; the flag keeps
    // mostra from filling the editors at that moment. takeItem hands over ownership, hence the
    // delete.
    m_riempiendo = true;
    delete m_testi->takeItem(i);
    m_riempiendo = false;
    // The next object takes the place of the removed one. After removing row 2 of three, min(2, 1)
    // chooses row 1; after removing the only row the result is -1.
    m_testi->setCurrentRow(std::min(i, m_testi->count() - 1));
    // Called even so, because the current row number may already be the wanted one, and then no
    // signal comes.
    mostra();
    emit cambiato();
}

void PannelloTesti::mostra()
{
    const int i = m_testi->currentRow();
    const bool scelto = i >= 0 && i < int(m_d.testi.size());
    // Done before the early return, so the editors are disabled when no object is chosen.
    for (QWidget* w : std::initializer_list<QWidget*>{m_testo, m_font, m_punti, m_grassetto, m_corsivo, m_sinistra, m_alto,
                                                      m_larghezzaTesto, m_altezzaTesto})
        w->setEnabled(scelto);
    if (!scelto || m_riempiendo)
        return;
    const OggettoTesto& o = m_d.testi[size_t(i)];
    const FontLista f = o.font.value_or(m_d.fontBase);
    // Each setter below can raise a change signal. Without the flag the first one would write the
    // values still shown for the previous object into this one.
    m_riempiendo = true;
    m_testo->setText(o.righe.empty() ? QString() : o.righe.front().testo);
    m_font->setCurrentFont(QFont(f.nome));
    // Read back after setting, since the box may show another family than f.nome; testoCambiato
    // compares with this to tell a real choice from a substitute.
    m_famigliaMostrata = m_font->currentFont().family();
    // The box holds whole points from 4 to 96, so 9.5 shows as 10.
    m_punti->setValue(int(std::lround(f.punti)));
    m_grassetto->setChecked(f.grassetto);
    m_corsivo->setChecked(f.corsivo);
    m_sinistra->setValue(o.riquadro.left() / 1000.0);
    m_alto->setValue(o.riquadro.top() / 1000.0);
    // Right minus left matches the way posizioneCambiata rebuilds the rectangle: sides at 12200
    // and 197800 show as 185.6 and come back as 197800.
    m_larghezzaTesto->setValue((o.riquadro.right() - o.riquadro.left()) / 1000.0);
    m_altezzaTesto->setValue((o.riquadro.bottom() - o.riquadro.top()) / 1000.0);
    m_riempiendo = false;
}

void PannelloTesti::testoCambiato()
{
    const int i = m_testi->currentRow();
    if (m_riempiendo || i < 0 || i >= int(m_d.testi.size()))
        return;
    OggettoTesto& o = m_d.testi[size_t(i)];
    // Only the first line is edited here; further lines of the object stay as they are.
    if (!o.righe.empty())
        o.righe.front().testo = m_testo->text();
    FontLista f = o.font.value_or(m_d.fontBase);
    // A font not installed here shows as its substitute: its name stays unless another is chosen.
    if (m_font->currentFont().family() != m_famigliaMostrata)
        f.nome = m_font->currentFont().family();
    f.punti = m_punti->value();
    f.grassetto = m_grassetto->isChecked();
    f.corsivo = m_corsivo->isChecked();
    // From here on the object has a font of its own, even when only its text was changed, and no
    // longer follows m_d.fontBase.
    o.font = f;
    m_testi->item(i)->setText(m_testo->text());
    emit cambiato();
}

void PannelloTesti::posizioneCambiata()
{
    const int i = m_testi->currentRow();
    if (m_riempiendo || i < 0 || i >= int(m_d.testi.size()))
        return;
    // Rounded rather than cut, because a decimal such as 12.2 has no exact binary form and its
    // product could fall just under 12200.
    auto scm = [](const QDoubleSpinBox* box) { return int(std::lround(box->value() * 1000)); };
    const QPoint alto(scm(m_sinistra), scm(m_alto));
    // A width or height of 0 becomes one unit, so the right and bottom sides stay beyond the left
    // and top ones.
    m_d.testi[size_t(i)].riquadro = QRect(alto, alto + QPoint(std::max(1, scm(m_larghezzaTesto)), std::max(1, scm(m_altezzaTesto))));
    emit cambiato();
}

} // namespace cm32l6
