#pragma once
// Reading of a comma-separated file as the export's text writer and other programs write it:
// Windows-1252 bytes, one record a line (CR LF or LF), fields split by one separator character.
// A field that starts with a double quote runs to the closing quote, holding separators and line
// breaks, with "" for one quote; a quote elsewhere is an ordinary character.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

namespace plivacon {

class LetturaCsv {
public:
    explicit LetturaCsv(QChar separatore);

    // Feeds the next part of the text; every complete record goes to the receiver. Returns false
    // as soon as the receiver does.
    using Ricevitore = std::function<bool(const QStringList& campi)>;
    bool aggiungi(QStringView testo, const Ricevitore& ricevi);
    // The end of the text: the last record when it has no line break after it.
    bool fine(const Ricevitore& ricevi);

private:
    bool chiudiRecord(const Ricevitore& ricevi);

    QChar m_separatore;
    QStringList m_campi;
    QString m_campo;
    enum class Stato { InizioCampo, Campo, TraVirgolette, VirgolettaInTesto, DopoCr } m_stato = Stato::InizioCampo;
    bool m_recordIniziato = false;
};

// The records of a whole text at once (for tests and small files).
QList<QStringList> leggiCsv(QStringView testo, QChar separatore);

// The number a text stands for in the library's conventions ("1.234,50", "-3,5", "12"), spaces
// around it allowed; nothing for any other text, for texts that are codes rather than numbers
// (leading zeros "00123", more than 15 digits), and for a number that a spreadsheet's number does
// not hold exactly (see suite/xls/NumeroFoglio.h): such texts stay texts, digit for digit.
std::optional<double> numeroDaTesto(QStringView testo);
// The date of a text "dd/mm/yyyy", nothing otherwise.
std::optional<QDate> dataDaTesto(QStringView testo);

} // namespace plivacon
