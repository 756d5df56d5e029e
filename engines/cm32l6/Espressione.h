#pragma once
// The expressions of a list definition: texts in "..." or '...', numbers, variable and field
// names (letters, digits, "_" and "." as in "Totale.PREZZO"; letter case does not matter),
// operators + - * / (a + with a text joins texts), comparisons = <> < > <= >=, and/or/not,
// parentheses, and the functions Page(), Str$(n[,length[,decimals]]), Fstr$(n,picture[,flags]),
// Upper$, Lower$, Left$(t,n), Right$(t,n), Mid$(t,start[,n]), Len(t), LTrim$, RTrim$, AllTrim$,
// Val(t), Cond(condition,then[,else]); function names ignore letter case.

#include "engines/cm32l6/Valore.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace cm32l6 {

// The names an expression is evaluated against, and the page being printed.
class ContestoEspressione {
public:
    virtual ~ContestoEspressione() = default;
    // nome: in lower case.
    virtual std::optional<Valore> valore(const QString& nome) const = 0;
    virtual int pagina() const = 0;
};

class Espressione {
public:
    struct Nodo;
    // The expression of a text, or nothing with the reason in *errore.
    static std::shared_ptr<const Espressione> analizza(const QString& testo, QString* errore);
    ~Espressione();

    // The value now; a name not defined is an empty text. The parts that name nothing and ask
    // no page are computed once, when the expression is read.
    Valore valuta(const ContestoEspressione& contesto) const;
    // The variable and field names the expression uses, as written.
    const QStringList& nomi() const { return m_nomi; }
    const QString& testo() const { return m_testo; }

private:
    Espressione() = default;
    std::unique_ptr<Nodo> m_radice;
    QStringList m_nomi;
    QString m_testo;
};

} // namespace cm32l6
