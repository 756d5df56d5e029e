#pragma once
// The table in a file of the newer spreadsheet format, written by libxlsxwriter in its
// constant-memory mode (each row goes to disk as the next one starts). The file is written under
// a temporary name in its folder and takes its name only when complete.

#include "suite/xls/TabellaFogli.h"

#include <QString>
#include <memory>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace halvorin {

inline constexpr int RigheFoglioXlsx = 1048576;

class TabellaXlsx : public xls::TabellaFogli {
public:
    explicit TabellaXlsx(const QString& file);
    ~TabellaXlsx() override;
    // Reserves the temporary file beside the destination; false when the folder cannot take it.
    bool apri();
    bool chiudi() override;
    QString errore() const { return m_errore; }

protected:
    void apriFoglio(const QString& nome, const std::vector<int>& larghezze) override;
    void scriviNumero(int riga, int colonna, double valore, xls::Stile stile) override;
    void scriviTesto(int riga, int colonna, QStringView valore, xls::Stile stile) override;
    void scriviBooleano(int riga, int colonna, bool valore) override;

private:
    lxw_format* formato(xls::Stile stile) const;
    void controlla(int esito);
    void elimina();

    QString m_file;
    QString m_temporaneo;
    QByteArray m_nomeTemporaneo;
    lxw_workbook* m_libro = nullptr;
    lxw_worksheet* m_foglio = nullptr;
    lxw_format* m_intestazione = nullptr;
    lxw_format* m_data = nullptr;
    lxw_format* m_dataOra = nullptr;
    lxw_format* m_ora = nullptr;
    QByteArray m_utf8;
    bool m_ok = true;
    QString m_errore;
};

} // namespace halvorin
