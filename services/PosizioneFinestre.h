#pragma once
// Window position memory: where and how large each window of the suite was left, per project,
// situation and user, in table STOPOS1 of the company database, and the date literal of the
// statements.
//
// A window's place is its position (the frame's top-left corner, QWidget::pos()) and its size
// (QWidget::size()), so that restoring what was saved puts the window exactly where it was.

#include "platform/db/CreaComandiAggiornamento.h"

#include <QDate>
#include <QString>

class QWidget;

namespace lp {

class Database;
class Query;
class UpdateSql;

// Places the window as stored; without a row the window keeps its designed place.
void CaricaPosizioneFinestra(QWidget* finestra, int utente, int situazione, int progetto, Database* database);

// Stores the window's place when it differs from the stored one (or none is stored).
// Database errors reach the caller.
void SalvaPosizioneFinestra(QWidget* finestra, int utente, int situazione, int progetto, Database* database);

// "'" + the date as mm/dd/yyyy + "'".
QString DataSQL(const QDate& data);

} // namespace lp
