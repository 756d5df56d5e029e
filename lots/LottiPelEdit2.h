#pragma once
// The page "Inserimento" of the lot window: one box per column of the lot, filled for a new lot
// or from the current row, checked field by field and written back with one UPDATE statement.

#include "lots/TelaioLotto.h"
#include "lots/model/IstruzioniLotto.h"
#include "platform/Error.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace lp {

class DataSet;
class DataSource;
class DescrizioneCodice;
class TDataModuleQuorventa;
class TTabXForm;

// A save the database refused; the text is the message the window shows.
class ErroreMemorizza : public Error {
public:
    using Error::Error;
    const QString& testo() const { return message(); }
};

class TLottiPelEdit2Frame : public TelaioLotto {
    Q_OBJECT
public:
    explicit TLottiPelEdit2Frame(QWidget* parent = nullptr);

    void setLista(DataSet* lista);
    void Inizializza() {}
    void AbilitaControlli(bool abilitati);

    void SettaPerInserimento(const QString& id);
    void SettaPerEditazione();
    // Checks the fields and writes the lot; false with the field's message when a check fails.
    // Raises ErroreMemorizza when the database refuses the save or the save changes no row.
    // A new lot whose save failed is removed again; the next save of it inserts it anew.
    bool Memorizza(const QString& id, int modalita);

    // What the boxes hold, as typed.
    ValoriLotto valoriCaselle() const;
    // The lines of the statement that writes the boxes into the lot (after the checks have passed).
    QStringList istruzioneAggiornamento(const QString& id) const;
    // The first failed check's message, empty when every field is valid.
    QString primoErrore() const;

    QLineEdit* EditID;
    QLineEdit* EditNumeroContratto;
    QLineEdit* EditSiglaContainer;
    QLineEdit* EditNumeroLotto;
    QLineEdit* EditCamion;
    QLineEdit* EditDataArrivo;
    QLineEdit* EditNPelli;
    QComboBox* ComboScaccoPeso;
    QComboBox* ComboCaricatore;
    QComboBox* ComboTipologia;
    QComboBox* ComboSelezione;
    QLineEdit* EditPrezzoAcquisto;
    QLineEdit* EditTassoDiCambio;
    QLineEdit* EditDataRinverd;
    QLineEdit* EditNPelliPressa;
    QLineEdit* EditSuperficieMedia;
    QLineEdit* EditNCroste;
    QLineEdit* EditPesoMedCroste;
    QLineEdit* EditPrVenCroste;
    QComboBox* ComboStatus;
    QCheckBox* CheckInUso;
    QLineEdit* EditArticolo;
    QLineEdit* EditFornitore;
    QPlainTextEdit* MemoNote;
    QPushButton* ButtonMemorizza;
    QPushButton* ButtonAnnulla;
    QPushButton* ButtonArticolo;
    QPushButton* ButtonFornitore;

    // The text of a column's box ("" for the check box and the memo, see their own members).
    QString testoDi(const QString& colonna) const;

private:
    void svuota();
    void impostaTesto(const QString& colonna, const QString& testo);
    void ButtonArticoloClick();
    void ButtonFornitoreClick();

    void esegui(const IstruzioneSql& istruzione, int righeAttese);

    QHash<QString, QWidget*> m_caselle;
    DataSet* m_lista = nullptr;
    bool m_nuovoRimosso = false;   // the new lot's row was removed after a failed save
};

} // namespace lp
