#include "engines/cm32l6/ValoriDefiniti.h"

#include "engines/pages/TestiChiamata.h"

#include <cstring>

namespace cm32l6 {

namespace {
constexpr size_t NomeMassimo = 256;
constexpr size_t ContenutoMassimo = size_t(1) << 20;
} // namespace

void ValoriDefiniti::svuota()
{
    m_voci.clear();
    m_indice.clear();
    m_prossima = 0;
}

size_t ValoriDefiniti::voce(const char* nome, size_t lunghezza)
{
    const auto stesso = [&](const Voce& v) {
        return v.byte.size() == lunghezza && std::memcmp(v.byte.data(), nome, lunghezza) == 0;
    };
    if (m_prossima < m_voci.size() && stesso(m_voci[m_prossima]))
        return m_prossima;
    for (size_t i = 0; i < m_voci.size(); ++i)
        if (stesso(m_voci[i]))
            return i;
    // A name not met in these bytes: new, or one defined before in another letter case, which
    // then takes the case given now.
    const QString testo = pagine::testoChiamata(nome, qsizetype(NomeMassimo));
    const QString chiave = testo.toLower();
    size_t i = m_voci.size();
    if (const auto it = m_indice.constFind(chiave); it != m_indice.constEnd()) {
        i = it.value();
    } else {
        m_voci.emplace_back();
        m_indice.insert(chiave, i);
    }
    m_voci[i].byte.assign(nome, lunghezza);
    m_voci[i].nome = testo;
    return i;
}

void ValoriDefiniti::definisci(const char* nome, const char* contenuto, int tipo)
{
    const size_t i = voce(nome, strnlen(nome, NomeMassimo));
    m_prossima = i + 1;
    Voce& v = m_voci[i];
    if (!contenuto) {
        v.contenutoLetto = false;
        v.valore = valoreDefinito(QString(), tipo);
        return;
    }
    const size_t lunghezza = strnlen(contenuto, ContenutoMassimo);
    if (v.contenutoLetto && v.tipo == tipo && v.contenuto.size() == lunghezza
        && std::memcmp(v.contenuto.data(), contenuto, lunghezza) == 0)
        return;
    v.contenuto.assign(contenuto, lunghezza);
    v.tipo = tipo;
    v.valore = valoreDefinito(pagine::testoChiamata(contenuto, qsizetype(ContenutoMassimo)), tipo);
    v.contenutoLetto = true;
}

const Valore* ValoriDefiniti::trova(const QString& nome) const
{
    const auto it = m_indice.constFind(nome.toLower());
    return it == m_indice.constEnd() ? nullptr : &m_voci[it.value()].valore;
}

QStringList ValoriDefiniti::nomi() const
{
    QStringList n;
    n.reserve(qsizetype(m_voci.size()));
    for (const Voce& v : m_voci)
        n << v.nome;
    return n;
}

} // namespace cm32l6
