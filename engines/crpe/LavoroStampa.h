#pragma once
// One print job of the engine: its template, where its tables lie, the formulas set, and where
// the report goes. Starting it reads the tables whole, lays out the pages and shows them in the
// preview window (or prints them on the default printer when no window was asked for).

#include "engines/crpe/ModelloStampa.h"
#include "engines/pages/Pagina.h"

#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGui/qwindowdefs.h>
#include <memory>
#include <optional>

class QWidget;

namespace crpe {

struct UscitaFinestra {
    QString titolo;
    // Left, top, width, height; a missing value is the engine's choice.
    std::optional<int> sinistra, alto, larghezza, altezza;
    WId genitore = 0;
};

class LavoroStampa {
public:
    LavoroStampa(ModelloStampa modello, QString percorsoModello);

    // False when the template has no table of that number.
    bool impostaTabella(int indice, const QString& percorso);
    // False when the template declares no formula of that name.
    bool impostaFormula(const QString& nome, const QString& testo);
    void impostaUscita(UscitaFinestra uscita) { m_uscita = std::move(uscita); }

    // Lays out the report from the tables as they are now. Raises ErroreStampa.
    pagine::Documento componi() const;
    // Composes and shows (or prints) the report; a failure is shown to the user. False then.
    bool avvia();

    const ModelloStampa& modello() const { return m_modello; }
    // The text a formula shows now: the one set, else the template's own.
    QString testoFormula(const QString& nome) const;
    // The window of the last start, while it is open.
    QWidget* finestra() const;

private:
    QString testoDa(const QString& sorgente) const;
    QWidget* genitore() const;
    // The preview's place and size: the program's where it gave them, otherwise centred on its
    // window.
    QRect posizione(QWidget* genitore) const;

    ModelloStampa m_modello;
    QString m_percorsoModello;
    QStringList m_tabelle;
    QMap<QString, QString> m_formule;   // lower-case name -> formula text
    std::optional<UscitaFinestra> m_uscita;
    std::shared_ptr<QWidget*> m_finestra;
};

} // namespace crpe
