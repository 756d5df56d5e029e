/*
 * Lets the user pick one table of a database: the names are read from the system catalogue, listed
 * in a modal dialog, and the chosen one is handed back as text. Scegli runs the whole path and
 * reads the names before the dialog is built. The path ends in apri, which must fill Scelta before
 * it accepts, because Scegli reads Scelta as soon as the dialog reports acceptance.
 */
#include "query/ui/TListTabForm.h"

#include "platform/Dialogs.h"
#include "platform/db/Query.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace query {

TListTabForm::TListTabForm(const QStringList& tabelle, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ListTabForm"));
    setWindowTitle(QStringLiteral("ListTabForm"));
    resize(300, 400);
    auto* l = new QVBoxLayout(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->addItems(tabelle);
    l->addWidget(ListBox1);
    auto* b = new QHBoxLayout;
    ButtonApri = new QPushButton(QStringLiteral("Apri"), this);
    ButtonApri->setObjectName(QStringLiteral("ButtonApri"));
    ButtonAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    ButtonAnnulla->setObjectName(QStringLiteral("ButtonAnnulla"));
    b->addStretch();
    b->addWidget(ButtonApri);
    b->addWidget(ButtonAnnulla);
    l->addLayout(b);
    connect(ButtonApri, &QPushButton::clicked, this, &TListTabForm::apri);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TListTabForm::apri);
    connect(ButtonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

void TListTabForm::apri()
{
    const QListWidgetItem* voce = ListBox1->currentItem();
    // A list can have a current item that is not selected, so both are tested. With nothing
    // selected "Apri" ends the dialog like "Annulla", and Scegli returns empty text.
    if (!voce || !voce->isSelected()) {
        reject();
        return;
    }
    Scelta = voce->text();
    accept();
}

QStringList TListTabForm::TabelleDelDatabase(lp::Database& database)
{
    lp::Query q;
    q.database = &database;
    // COALESCE lets a table whose system flag is null count as a user table.
    q.sql << QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS")
          << QStringLiteral("WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL")
          << QStringLiteral("ORDER BY RDB$RELATION_NAME");
    q.open();
    QStringList nomi;
    // Catalogue names can come back padded with blanks; trimming makes them usable as plain names.
    for (; !q.eof(); q.next())
        nomi << q.field(0)->asString().trimmed();
    q.close();
    return nomi;
}

QString TListTabForm::Scegli(lp::Database& database, QWidget* parent)
{
    TListTabForm form(TabelleDelDatabase(database), parent);
    if (lp::execModal(form) != QDialog::Accepted)
        return QString();
    return form.Scelta;
}

} // namespace query
