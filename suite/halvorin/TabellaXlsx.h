#pragma once
// The table in a file of the newer spreadsheet format. The file is written into a temporary file
// in its folder that has no name until the table is complete (where the system allows it), then
// takes the file's name: a failed or interrupted export leaves no file behind, nor changes a file
// that was there.

#include "suite/xls/LibroXlsx.h"
#include "suite/xls/TabellaFogli.h"

#include <QString>
#include <memory>

namespace halvorin {

inline constexpr int RigheFoglioXlsx = xls::RigheFoglioXlsx;

class TabellaXlsx : public xls::TabellaFogli {
public:
    explicit TabellaXlsx(const QString& file);
    ~TabellaXlsx() override;
    bool apri() override;
    bool chiudi() override;

protected:
    void apriFoglio(const QString& nome, const std::vector<int>& larghezze) override;
    void scriviNumero(int riga, int colonna, double valore, xls::Stile stile) override;
    void scriviTesto(int riga, int colonna, QStringView valore, xls::Stile stile) override;
    void scriviBooleano(int riga, int colonna, bool valore) override;

private:
    struct File;
    std::unique_ptr<File> m_file;
    std::unique_ptr<xls::LibroXlsx> m_libro;
};

} // namespace halvorin
