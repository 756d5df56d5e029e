#pragma once
// A table written to a spreadsheet: a bold header row of column names, then one row per record,
// cells typed (numbers, dates, texts, booleans). When a sheet is full the table goes on in a new
// sheet ("Foglio2", "Foglio3", ...) that starts with the header again. A value that a number of
// the spreadsheet does not hold (see NumeroFoglio.h) is written as its text. The file formats
// derive from it.

#include "suite/xls/Avanzamento.h"
#include "suite/xls/LibroXls.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <vector>

namespace xls {

// The spreadsheet's day number of a date (days since 30/12/1899; the 1900 date system), or
// a negative number for dates before 01/03/1900, which the system cannot show as dates.
double numeroSeriale(const QDate& data);
// The same of a date given as its Julian day.
double numeroSeriale(qint64 giornoGiuliano);

class TabellaFogli {
public:
    // righeFoglio: the rows a sheet holds, header included; colonneFoglio: its columns.
    TabellaFogli(int righeFoglio, int colonneFoglio);
    virtual ~TabellaFogli();

    // Creates the file's temporary file; false (with errore()) when the folder cannot take it.
    virtual bool apri() = 0;
    // The header of every sheet; call once, before the first row. Widths are in characters.
    void intestazione(const QStringList& nomi, const std::vector<int>& larghezze = {});
    // Starts the next record's row, in a new sheet when the current one is full.
    void riga();
    int colonneFoglio() const { return m_colonneFoglio; }
    // A double: a number when finite, otherwise its text ("inf", "-inf", "nan").
    void numero(int colonna, double valore);
    // The decimal intero / 10^decimali (a NUMERIC, DECIMAL or BIGINT value): a number when a
    // double holds it, otherwise its exact text ("1234567890123456,78").
    void decimale(int colonna, qint64 intero, int decimali);
    void testo(int colonna, QStringView valore);
    // The same of a text in the program's code page (Windows-1252 bytes, as the database holds
    // it): the cell of the text those bytes read as.
    void testoWin1252(int colonna, const char* valore, qsizetype lunghezza);
    void data(int colonna, const QDate& valore);
    void dataOra(int colonna, const QDateTime& valore);
    void ora(int colonna, const QTime& valore);
    // A date as its Julian day; a date and time as its Julian day and the milliseconds since
    // midnight; a time of day as the milliseconds since midnight (below 86,400,000).
    void data(int colonna, qint64 giornoGiuliano);
    void dataOra(int colonna, qint64 giornoGiuliano, int millisecondi);
    void ora(int colonna, int millisecondi);
    void booleano(int colonna, bool valore);
    // The progress told while the file is completed (none unless set); it must outlive chiudi().
    void impostaAvanzamento(Avanzamento* avanzamento) { m_avanzamento = avanzamento; }

    // Writes the file; false (with errore()) when anything failed.
    virtual bool chiudi() = 0;
    // Why opening or writing the file failed, in Italian where the system says why.
    QString errore() const { return m_errore; }

protected:
    virtual void apriFoglio(const QString& nome, const std::vector<int>& larghezze) = 0;
    virtual void scriviNumero(int riga, int colonna, double valore, Stile stile) = 0;
    virtual void scriviTesto(int riga, int colonna, QStringView valore, Stile stile) = 0;
    // By default the text those bytes read as.
    virtual void scriviTestoWin1252(int riga, int colonna, const char* valore, qsizetype lunghezza, Stile stile);
    virtual void scriviBooleano(int riga, int colonna, bool valore) = 0;
    // Makes sure a sheet exists before the file is written.
    void assicuraFoglio();

    QString m_errore;
    Avanzamento* m_avanzamento = nullptr;

private:
    void nuovoFoglio();

    int m_righeFoglio;
    int m_colonneFoglio;
    int m_riga = -1;
    int m_fogli = 0;
    QStringList m_intestazione;
    std::vector<int> m_larghezze;
};

// The table in a file of the older format. The file is written under a temporary name in its
// folder and takes its name only when complete: a failed export leaves no file behind, nor
// changes a file that was there.
class TabellaXls : public TabellaFogli {
public:
    explicit TabellaXls(const QString& file);
    ~TabellaXls() override;
    bool apri() override;
    bool chiudi() override;
    int fogli() const { return m_libro.fogli(); }
    void impostaMassimoTestiCondivisi(qsizetype massimo) { m_libro.impostaMassimoTestiCondivisi(massimo); }

protected:
    void apriFoglio(const QString& nome, const std::vector<int>& larghezze) override;
    void scriviNumero(int riga, int colonna, double valore, Stile stile) override;
    void scriviTesto(int riga, int colonna, QStringView valore, Stile stile) override;
    void scriviTestoWin1252(int riga, int colonna, const char* valore, qsizetype lunghezza, Stile stile) override;
    void scriviBooleano(int riga, int colonna, bool valore) override;

private:
    struct File;
    std::unique_ptr<File> m_file;
    LibroXls m_libro;
};

} // namespace xls
