#pragma once
// The output commands of every query window: "&Stampa", "&Esporta" and "&Grafico" run with what
// the window hands them (DatiUscita), and the print engine is opened at each window's creation.
// The output installs them (RegistraStampaQuery and the others), called where the program is
// wired together; a command not installed does nothing.

#include <functional>

namespace query {

struct DatiUscita;

class ComandiUscita {
public:
    using Comando = std::function<void(const DatiUscita&)>;

    static void registraStampa(Comando comando);
    static void registraEsporta(Comando comando);
    static void registraGrafico(Comando comando);
    // PEOpenEngine, run once at each window's creation.
    static void registraApriMotoreStampa(std::function<void()> apri);

    static const Comando& stampa();
    static const Comando& esporta();
    static const Comando& grafico();
    static const std::function<void()>& apriMotoreStampa();

private:
    struct Registro {
        Comando stampa;
        Comando esporta;
        Comando grafico;
        std::function<void()> apriMotoreStampa;
    };
    static Registro& registro();
};

} // namespace query
