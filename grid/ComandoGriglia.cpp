/*
 * Runs a grid command and turns database and conversion errors into a message box, so that the
 * caller learns of the failure from the returned bool.
 */
#include "grid/ComandoGriglia.h"

#include "platform/Dialogs.h"
#include "platform/db/DatabaseError.h"

namespace kbx {

QString messaggioDataNonValida(const QString& testo) { return QStringLiteral("'%1' is not a valid date").arg(testo); }

bool comando(QWidget* parent, const std::function<void()>& azione)
{
    try {
        azione();
        return true;
    } catch (const lp::DatabaseError& e) {
        lp::messageBox(lp::MessageKind::Error, e.message(), lp::Buttons::Ok, parent);
    } catch (const ErroreConversione& e) {
        lp::messageBox(lp::MessageKind::Error, e.messaggio(), lp::Buttons::Ok, parent);
    }
    // Reached only after one of the two boxes was shown.
    return false;
}

} // namespace kbx
