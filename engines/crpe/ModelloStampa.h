#pragma once
// A template of the print engine: a readable text file (Windows-1252) that starts with the line
// "LOTTIPEL MODELLO DI STAMPA 1" and holds sections of "Chiave=Valore" lines (";" or "#" start a
// comment line). [Modello] Tipo=Elenco or Grafico; [Tabella0], [Tabella1] name the tables and the
// columns read; [Pagina] lays out a listing; [Grafico] states the chart; [Formule] declares the
// formulas the program may set, with their texts when it sets none.

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace crpe {

enum class TipoModello { Elenco, Grafico };

enum class GenereGrafico { Normale, InPila, Percentuali, Linee, Area, Barre, Torta, TorteFisse, TorteProporzionali };

struct TabellaModello {
    QString nome;                                  // the table's own name ("TESTATT")
    std::vector<std::pair<QString, QString>> campi;   // role ("CampoPagina") -> column
    QString campo(const QString& ruolo) const;
};

struct ElencoModello {
    QSizeF pagina;            // points
    qreal margine = 28;       // points, all four sides
    QString carattere;        // a fixed-width font family
    qreal punti = 8;          // the largest size; smaller when a line or a page needs it
};

struct GraficoModello {
    GenereGrafico genere = GenereGrafico::Normale;
    bool verticale = false;   // Verticale: categories down the vertical axis, values to the right
    bool profondita = false;  // the "3D" variants
    int lunghezzaEtichette = 20;
    int massimoCategorie = 200;
    QSizeF pagina{800, 520};
    // "@Name": the formula's text; anything else: the text itself.
    QString titolo, didascaliaX, didascaliaY, didascaliaZ;
};

struct ModelloStampa {
    TipoModello tipo = TipoModello::Elenco;
    std::vector<TabellaModello> tabelle;   // index: the table number of the engine's calls
    ElencoModello elenco;
    GraficoModello grafico;
    std::vector<std::pair<QString, QString>> formule;   // name -> text when not set

    bool haFormula(const QString& nome) const;
};

inline constexpr char FirmaModello[] = "LOTTIPEL MODELLO DI STAMPA 1";

// Reads a template from its bytes; nullopt and the reason in errore when they are not one.
std::optional<ModelloStampa> interpretaModello(const QByteArray& testo, QString* errore = nullptr);
// Reads a template file; a missing, unreadable or oversized file is no template.
std::optional<ModelloStampa> leggiModello(const QString& percorso, QString* errore = nullptr);

QString nomeGenere(GenereGrafico genere);

} // namespace crpe
