/*
 * Builds a search request as nested elements in the Windows-1252 code page, hands it to a form in
 * a library loaded at run time, and puts the code picked into the caller's box. The small helpers
 * write the elements, RichiestaRicerca joins them according to the kind of code, and CercaCodice
 * sends the result. The tipo argument decides the table, the second search column and which pair
 * of the module's situation values is sent.
 */
#include "lots/RicercaCodice.h"

#include "lots/DMQuorventa.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/Library.h"
#include "platform/WideString.h"
#include "services/TabX.h"

#include <QLineEdit>

namespace lp {

namespace {
// The content goes in as it stands, so elements can be nested; typed text must therefore pass
// through testo first.
QByteArray elemento(const char* nome, const QByteArray& contenuto)
{
    return QByteArray("<") + nome + '>' + contenuto + "</" + nome + '>';
}

QByteArray numero(qint32 n) { return QByteArray::number(n); }

// The code typed by the user stays text inside its element: the markup characters are written
// as entities, so that no typed text can change the request.
QByteArray testo(const QString& valore)
{
    // Escaping comes before the conversion, because it works on the QString: "A&B" is sent as
    // "A&amp;B".
    return toWin1252(valore.toHtmlEscaped());
}
} // namespace

QByteArray RichiestaRicerca(TipoCodice tipo, const QString& codice, const TDataModuleQuorventa& modulo)
{
    const bool articolo = tipo == TipoCodice::Articolo;
    auto campoRic = [](const char* nome, const char* etichetta) {
        return elemento("CampoRic", elemento("Nome", nome) + elemento("Etichetta", etichetta));
    };
    QByteArray corpo;
    corpo += elemento("NomeTabella", articolo ? "ANAMAG" : "FORNITO");
    corpo += elemento("CodiceProgettoForm", numero(modulo.CodiceProgetto));
    corpo += elemento("SituazioneForm", numero(articolo ? modulo.SituazioneArticoliForm : modulo.SituazioneFornitoriForm));
    corpo += elemento("CodiceProgetto", numero(modulo.CodiceProgetto));
    corpo += elemento("SituazioneKBXGrid",
                      numero(articolo ? modulo.SituazioneArticoliGriglia : modulo.SituazioneFornitoriGriglia));
    corpo += elemento("CampiRic", campoRic("CODICE", "Codice") +
                                      (articolo ? campoRic("DESCRIZIONE1", "Descrizione 1")
                                                : campoRic("RAGSOC", "Ragione sociale")));
    corpo += elemento("CampiRitorno", elemento("CampoRitorno", "CODICE"));
    if (!codice.isEmpty())
        corpo += elemento("PosizionaCampo",
                          elemento("Campo", elemento("NomeCampo", "CODICE") + elemento("ValoreCampo", testo(codice))));
    return elemento("KBXForm", corpo);
}

void CercaCodice(TipoCodice tipo, QLineEdit* codice, TTabXForm& servizi, const TDataModuleQuorventa& modulo)
{
    codice->setFocus();
    Library libreria;
    // Without the library, or without its export further down, the box keeps its text.
    if (!libreria.load(QStringLiteral("Brenix.dll")))
        return;
    // The bytes stay in a named local because the call receives only a pointer into them.
    const QByteArray richiesta = RichiestaRicerca(tipo, codice->text(), modulo);
    auto mostra = libreria.resolveAs<ShowKBXRicercheFormY>("ShowKBXRicercheFormY");
    if (!mostra)
        return;
    try {
        WideStringHolder scelto;
        mostra(servizi.GetNumUser(), nullptr, richiesta.constData(), scelto.out());
        const QString valore = scelto.text();
        // An empty result leaves the old code in the box instead of clearing it.
        if (!valore.isEmpty())
            codice->setText(valore);
    } catch (...) {
        messageBox(MessageKind::Error, QStringLiteral("Errore nell'accesso alla DLL Brenix"), Buttons::Ok, codice->window());
    }
}

} // namespace lp
