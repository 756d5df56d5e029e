#pragma once
// "Elaborazione Blocco/Sblocco query - Ditta: <company>": locks the query simply or with a
// six-character key, or loosens or removes the lock once the key has been accepted. OK carries
// out the transition from the lock read at opening to the one chosen.

#include "query/model/BloccoQuery.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace query {

class TabellaInterrogazione;

class TBloccaQForm : public QDialog {
    Q_OBJECT
public:
    TBloccaQForm(const QString& ditta, bool& bloccata, TabellaInterrogazione& intTmp, QWidget* parent = nullptr);

    QCheckBox* CheckQueryBloccata;
    QCheckBox* CheckBloccoConChiave;
    QWidget* PanelChiave;
    QLineEdit* EditChiave;
    QPushButton* ButtonAccettaChiave;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    TipoBlocco TipoCorrente = TipoBlocco::Nessuno;
    bool ChiaveAccettata = false;

    void AccettaChiave();
    void OK();

private:
    // The key box as 8-bit characters scrambled; empty when it breaks the key rule.
    QString chiaveDellaCasella() const;

    bool& m_bloccata;
    TabellaInterrogazione& m_intTmp;
    QString m_chiaveMemorizzata;
};

} // namespace query
