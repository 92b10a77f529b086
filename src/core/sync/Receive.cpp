/*
 * Copies every master table from the back office into the local store and records the change-log
 * mark, all inside one local transaction. run opens the transaction, reports the start, reads the
 * mark, calls copyTable for each entry of receiveOrder, replaces pos_datas with the mark and
 * commits. Any exception on the way skips the commit and is turned into a failed SyncOutcome.
 */
#include "Receive.h"

#include "MasterRow.h"
#include "MasterTable.h"

#include "store/SqlStatement.h"
#include "store/Transaction.h"

#include <QSqlError>
#include <QVariantList>

namespace {

void copyTable(const QSqlDatabase &backOffice, const QSqlDatabase &local, const MasterTable &table)
{
    // Every local row is deleted first, including for cleared tables, which get nothing back.
    SqlStatement(local, QStringLiteral("delete from ") + table.local).exec();
    if (table.family == MasterTable::Family::ClearOnly)
        return;
    SqlStatement rows(backOffice, table.selectText() + QStringLiteral(" order by ") + table.order);
    rows.exec();
    // One prepared insert is reused for all rows, with each column bound by its local name.
    SqlStatement insert(local, table.insertText());
    while (rows.next()) {
        const QVariantList values = MasterRow::localValues(table, rows);
        for (qsizetype i = 0; i < values.size(); ++i)
            insert.bind(table.localColumns.at(i), values.at(i));
        insert.exec();
    }
    // A false next() does not tell the end of the rows from a failure, so the query's error is
    // checked after the loop.
    if (rows.query().lastError().isValid())
        throw DbError(rows.query().lastError().text());
}

} // namespace

QString Receive::confirmationText() { return QString::fromUtf8("确定要进行初始档案接收!"); }
QString Receive::startedText() { return QString::fromUtf8("基本信息档案开始接收"); }

SyncOutcome Receive::run(const QSqlDatabase &backOffice, const QSqlDatabase &local,
                         const std::function<void(const QString &)> &started)
{
    SyncOutcome outcome;
    try {
        Transaction tx(local);
        if (started)
            started(startedText());
        // The mark is read before the tables: a change logged while they are read is then
        // applied again by the next update instead of being skipped.
        SqlStatement mark(backOffice, QString::fromUtf8("select max(id) as 最大值 from tl_datas"));
        mark.exec();
        const bool hasMark = mark.next();
        // max over an empty change log still gives one row holding null, which is then stored as a
        // typed null id.
        const QVariant markId = hasMark ? MasterRow::localValue(QStringLiteral("pos_datas"), QStringLiteral("id"),
                                                               mark.value(0), QStringLiteral("id"))
                                        : QVariant();

        for (const MasterTable &table : MasterTables::receiveOrder())
            copyTable(backOffice, local, table);

        if (hasMark) {
            SqlStatement(local, QStringLiteral("delete from pos_datas")).exec();
            SqlStatement(local, QStringLiteral("insert into pos_datas(id) values(:id)")).bind(QStringLiteral("id"), markId).exec();
        }
        tx.commit();
        outcome.message = SyncTexts::receiveDone();
    } catch (const std::exception &e) {
        const QString text = SyncTexts::errorOf(e);
        outcome.status = SyncOutcome::Status::Failed;
        outcome.error = text;
        // The error appears both on its own and under the failure heading.
        outcome.message = SyncTexts::receiveFailed() + QStringLiteral("\r\n") + text;
        outcome.icon = Prompter::Icon::Information;
    }
    return outcome;
}
