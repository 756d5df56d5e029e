#pragma once
// One job of the report library: its variables and fields, and the print in progress (the
// definition read, the options chosen, the pages laid out and sent to their destination).

#include "engines/cm32l6/BoxAvanzamento.h"
#include "engines/cm32l6/DefinizioneLista.h"
#include "engines/cm32l6/DialogoOpzioni.h"
#include "engines/cm32l6/ImpaginatoreLista.h"
#include "engines/cm32l6/ValoriDefiniti.h"

#include <QHash>
#include <QPointer>
#include <QPrinter>
#include <QtGui/qwindowdefs.h>
#include <memory>

namespace cm32l6 {

class LavoroLista {
public:
    LavoroLista();
    ~LavoroLista();

    void iniziaVariabili() { m_variabili.svuota(); }
    void iniziaCampi() { m_campi.svuota(); }
    // A name and its content as the calls pass them (ValoriDefiniti::definisci).
    void definisciVariabile(const char* nome, const char* contenuto, int tipo) { m_variabili.definisci(nome, contenuto, tipo); }
    void definisciCampo(const char* nome, const char* contenuto, int tipo) { m_campi.definisci(nome, contenuto, tipo); }
    bool impostaOpzione(int opzione, qintptr valore);

    // The results of the library's calls (LL_OK, LL_ERR_..., LL_WRN_REPEAT_DATA).
    int avvia(int tipoProgetto, const QString& file, int opzioni, int tipoBox, WId finestra, const QString& titolo);
    int impostaOpzioneStampa(int opzione, qintptr valore);
    int dialogoOpzioni(WId finestra, const QString& testo);
    int stampa();
    int campi();
    int fineCampi();
    int testoBox(const QString& testo, int percento);
    int fine();
    int anteprima(const QString& file, const QString& cartella, WId finestra);
    int cancellaAnteprima(const QString& file, const QString& cartella);

    // The preview file of a definition: its name with ".ll", in the folder (empty: the
    // definition's own).
    static QString fileAnteprima(const QString& definizione, const QString& cartella);
    std::optional<Valore> valore(const QString& nome, bool tabella) const;
    // The names of the fields and of the variables defined, as defined.
    QStringList nomiDefiniti() const { return m_campi.nomi() + m_variabili.nomi(); }
    static QWidget* genitore(WId finestra);

private:
    enum class Stato { Inattivo, Avviato, Confermato, Rifiutato };
    bool preparaDestinazione();
    int esito(ImpaginatoreLista::Esito e);
    void mostraBox();
    void interrompi();

    ValoriDefiniti m_variabili;
    ValoriDefiniti m_campi;
    bool m_righeMultiple = false;

    Stato m_stato = Stato::Inattivo;
    QString m_file;
    std::unique_ptr<DefinizioneLista> m_definizione;
    int m_opzioni = 0;
    bool m_conBox = false;
    QString m_titoloBox;
    WId m_finestra = 0;
    int m_copie = 1;
    SceltaStampa m_scelta;
    std::unique_ptr<QPrinter> m_stampante;
    std::unique_ptr<pagine::DestinazionePagine> m_destinazione;
    std::unique_ptr<ImpaginatoreLista> m_impaginatore;
    QPointer<BoxAvanzamento> m_box;
    QString m_testoBox;
    int m_percento = 0;
};

} // namespace cm32l6
