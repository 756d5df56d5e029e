/*
 * Holds the one table that describes the lot's fields, and the values offered by the drop-down
 * boxes. The layout code reads names, captions and positions from it, while the save statement
 * takes its columns, their order and the way each value is written from the same entries. A change
 * to an entry therefore acts on both the screen and the SQL.
 */
#include "lots/model/CampiLotto.h"

namespace lp {

// The table is built on the first call and stays constant until the program ends, so references
// and pointers to its entries remain valid.
const std::vector<CampoLotto>& campiLotto()
{
    using T = TipoCampoLotto;
    // NOTE must stay last: the save statement ends every other column's line with a comma and
    // leaves NOTE without one. The four closing numbers are row, x, width and maximum length, so
    // 0, 100, 200, 20 means row 0, x 100, 200 pixels wide, 20 characters. Within a row each box
    // starts where the one before ends, as in row 1 with 0, 100, 250, 450 and 650; only INUSO
    // leaves a gap of 8 after STATUS.
    static const std::vector<CampoLotto> campi = {
        {"ID", "EditID", "ButtonID", "ID", "ID", T::Id, 0, 0, 100, 0},
        {"NUMEROCONTRATTO", "EditNumeroContratto", "ButtonNumeroContratto", "Numero contratto", "Numero contratto", T::Testo, 0, 100, 200, 20},
        {"SIGLACONTAINER", "EditSiglaContainer", "ButtonSiglaContainer", "Sigla container", "Sigla container", T::Testo, 0, 300, 150, 11},
        {"NUMEROLOTTO", "EditNumeroLotto", "ButtonNumeroLotto", "Numero lotto", "Numero lotto", T::Testo, 0, 450, 100, 5},
        {"CAMION", "EditCamion", "ButtonCamion", "Camion", "Camion", T::Intero, 0, 550, 100, 0},
        {"DATAARRIVO", "EditDataArrivo", "ButtonDataArrivo", "Data arrivo", "Data arrivo", T::Data, 0, 650, 100, 0},
        {"NUMEROPELLI", "EditNPelli", "ButtonNPelli", "N\u00B0 pelli", "N\u00B0 pelli", T::Intero, 1, 0, 100, 0},
        {"SCACCOPESO", "ComboScaccoPeso", "ButtonScaccoPeso", "Scacco pelli", "Scacco peso", T::Scelta, 1, 100, 150, 10},
        {"CARICATORE", "ComboCaricatore", "ButtonCaricatore", "Caricatore", "Caricatore", T::Scelta, 1, 250, 200, 20},
        {"TIPOLOGIA", "ComboTipologia", "ButtonTipologia", "Tipologia", "Tipologia", T::Scelta, 1, 450, 200, 20},
        {"SELEZIONE", "ComboSelezione", "ButtonSelezione", "Selezione", "Selezione", T::Scelta, 1, 650, 200, 20},
        {"PREZZOACQUISTO", "EditPrezzoAcquisto", "ButtonPrezzoAcquisto", "Prezzo acquisto", "Prezzo acquisto", T::Decimale, 2, 0, 100, 0},
        {"TASSODICAMBIO", "EditTassoDiCambio", "ButtonTassoDiCambio", "Tasso di cambio", "Tasso di cambio", T::Decimale, 2, 100, 100, 0},
        {"DATARINVERDIMENTO", "EditDataRinverd", "ButtonDataRinverd", "Data rinverd.", "Data rinverd.", T::Data, 2, 200, 100, 0},
        {"NUMEROPELLIPRESSA", "EditNPelliPressa", "ButtonNPelliPressa", "N\u00B0 pelli pressa", "N\u00B0 pelli pressa", T::Intero, 2, 300, 100, 0},
        {"SUPERFICIEMEDIA", "EditSuperficieMedia", "ButtonSuperficieMedia", "Superficie media", "Superficie media", T::Decimale, 2, 400, 100, 0},
        {"NUMEROCROSTE", "EditNCroste", "ButtonNCroste", "N\u00B0 croste", "N\u00B0 croste", T::Intero, 2, 500, 100, 0},
        {"PESOMEDIOCROSTE", "EditPesoMedCroste", "ButtonPesoMedCroste", "Peso medio croste", "Peso medio croste", T::Decimale, 2, 600, 125, 0},
        {"PREZZOVENDITACROSTE", "EditPrVenCroste", "ButtonPrVenCroste", "Pr. vendita croste", "Prezzo vendita croste", T::Decimale, 2, 725, 125, 0},
        {"STATUS", "ComboStatus", "ButtonStatus", "Status", "Status", T::Scelta, 3, 0, 200, 20},
        {"INUSO", "CheckInUso", "", "In uso", "In uso", T::Spunta, 3, 208, 97, 0},
        {"CODICEARTICOLO", "EditArticolo", "ButtonArticolo", "Articolo", "Articolo", T::Codice, 4, 0, 300, 30},
        {"CODICEFORNITORE", "EditFornitore", "ButtonFornitore", "Fornitore", "Fornitore", T::Codice, 4, 300, 300, 10},
        {"NOTE", "MemoNote", "ButtonNote", "Note", "Note", T::Memo, 4, 600, 250, 0},
    };
    return campi;
}

// Compares without regard to case and returns null for an unknown column. The pointer leads into
// the shared table, so the caller must not delete it.
const CampoLotto* campoLotto(const QString& colonna)
{
    for (const CampoLotto& c : campiLotto())
        if (colonna.compare(QLatin1String(c.colonna), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList presetScaccoPeso() { return {"18-", "20/24", "24/27", "27+", "23+", "20/27"}; }

// The longest entry has 20 characters, exactly the maximum length of CARICATORE; a longer one
// would not fit the column's limit.
QStringList presetCaricatore()
{
    return {"ROSSETTI PELLI", "CONCERIA DEL SERCHIO", "TRASPORTI BALDI", "EUROHIDES",
            "PELLAMI VENETI", "MARITIME HIDES", "SANTA CROCE SPED.", "ARNO CARGO"};
}

QStringList presetTipologia() { return {"BOVETTO", "TORO", "SCOTTONA", "VACCA"}; }

// After the three words come nine pairs, from 90/10 down to 10/90 in steps of ten.
QStringList presetSelezione()
{
    return {"PRIME", "SECONDE", "TERZE", "90/10", "80/20", "70/30", "60/40", "50/50", "40/60", "30/70", "20/80", "10/90"};
}

// The save writes the chosen text itself, not an index, so rewording an entry leaves the lots
// already stored with the old wording.
QStringList presetStatus() { return {"IN ARRIVO", "A MAGAZZINO", "VENDUTO", "RINVERDITO", "PARZIALE", "CHIUSO"}; }

} // namespace lp
