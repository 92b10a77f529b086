/*
 * Brings the register's master tables up to date from the back office's change log. run takes the
 * highest id already in pos_datas as its position and reads every newer tl_datas row in id order.
 * It copies each row into pos_datas, then hands it to Applier, which deletes, inserts or updates
 * the matching local row, or rewrites promotion prices. All local writes share one transaction
 * committed after the last change, and any exception skips that commit and becomes a failed
 * outcome. The back office is only read.
 */
#include "Update.h"

#include "MasterRow.h"
#include "MasterTable.h"

#include "store/Clock.h"
#include "store/SqlStatement.h"
#include "store/Transaction.h"

#include <QLocale>
#include <QVariantList>
#include <vector>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// values holds the six log columns converted for pos_datas, while type, key and operation steer
// how Applier applies the change.
struct Change
{
    QVariantList values; // id, 类型, 商品编码, 编码2, 操作, 日期 as the local log keeps them
    QString type;
    QString key;
    QString operation;
};

// Operation codes of the change log; apply ignores any other code.
const QString kAdd = QStringLiteral("01");
const QString kChange = QStringLiteral("02");
const QString kDelete = QStringLiteral("03");

class Applier final
{
public:
    Applier(const QSqlDatabase &backOffice, const QSqlDatabase &local) : m_backOffice(backOffice), m_local(local) {}

    void apply(const Change &change)
    {
        const MasterTable *table = MasterTables::byType(change.type);
        // A type unknown to MasterTables is skipped, though run has already copied its log row.
        if (!table)
            return;
        // For promotion tables only a change does anything; its key is the promotion number whose
        // lines are written into tl_012.
        if (table->family == MasterTable::Family::Promotion) {
            if (change.operation == kChange)
                promotion(change.key);
            return;
        }
        // A delete removes every local row with the key, not just the first, and reads nothing
        // from the back office.
        if (change.operation == kDelete) {
            SqlStatement(m_local, QStringLiteral("delete from ") + table->local + QStringLiteral(" where ")
                                      + table->key + QStringLiteral("=:key"))
                .bind(QStringLiteral("key"), change.key)
                .exec();
            return;
        }
        if (change.operation != kAdd && change.operation != kChange)
            return;

        QVariantList values;
        // An add or change whose row the back office no longer has is dropped, and nothing is
        // written locally.
        if (!sourceRow(*table, change.key, &values))
            return;
        const QVariant localRow = firstLocalRow(table->local, table->key, change.key);
        // A change for a key the register never had is skipped; only an add creates a row.
        if (change.operation == kChange && !localRow.isValid())
            return;

        // Replace tables, and any key not yet present, get a whole new row. The first existing row
        // is deleted and the back-office values are inserted, bound by position, so values must
        // follow localColumns order. For a key with local rows at rowid 7 and 9, rowid 7 is
        // replaced and rowid 9 is left as it is.
        if (table->family == MasterTable::Family::Replace || !localRow.isValid()) {
            if (localRow.isValid())
                SqlStatement(m_local, QStringLiteral("delete from ") + table->local + QStringLiteral(" where rowid=:r"))
                    .bind(QStringLiteral("r"), localRow)
                    .exec();
            SqlStatement insert(m_local, table->insertText());
            for (qsizetype i = 0; i < values.size(); ++i)
                insert.bind(table->localColumns.at(i), values.at(i));
            insert.exec();
            return;
        }
        // Otherwise only the table's updated columns are rewritten on the first local row, each
        // value taken from its column's index in localColumns.
        QStringList sets;
        for (const QString &column : table->updated)
            sets << column + QStringLiteral("=:") + column;
        SqlStatement update(m_local, QStringLiteral("update ") + table->local + QStringLiteral(" set ")
                                         + sets.join(QLatin1Char(',')) + QStringLiteral(" where rowid=:r"));
        for (const QString &column : table->updated)
            update.bind(column, values.at(table->localColumns.indexOf(column)));
        update.bind(QStringLiteral("r"), localRow).exec();
    }

private:
    // The back-office row a change names, as local values; false when the back office has none.
    bool sourceRow(const MasterTable &table, const QString &key, QVariantList *values)
    {
        QVariant keyValue = key;
        if (table.key == QStringLiteral("id")) {
            // A key that is no number names no row of a numbered table.
            bool ok = false;
            // Blanks are trimmed, so " 42 " finds id 42, while "42a" returns false before any
            // query.
            const qlonglong n = key.trimmed().toLongLong(&ok);
            if (!ok)
                return false;
            keyValue = n;
        }
        SqlStatement row(m_backOffice, table.selectText() + QStringLiteral(" where ") + table.sourceKey()
                                           + QStringLiteral("=:key order by ") + table.order);
        row.bind(QStringLiteral("key"), keyValue).exec();
        if (!row.next())
            return false;
        *values = MasterRow::localValues(table, row);
        return true;
    }

    // The rowid of the first local row with the key, or an invalid value.
    QVariant firstLocalRow(const QString &table, const QString &keyColumn, const QString &key)
    {
        // The lowest rowid wins, so apply only ever replaces or updates that one row.
        SqlStatement row(m_local, QStringLiteral("select rowid from ") + table + QStringLiteral(" where ") + keyColumn
                                      + QStringLiteral("=:key order by rowid limit 1"));
        row.bind(QStringLiteral("key"), key).exec();
        return row.next() ? row.value(0) : QVariant();
    }

    // Writes each line of the promotion into the first tl_012 row with the line's product code,
    // setting three prices, the dates and type "11". Codes with no local product are skipped. The
    // update is prepared once and rebound for each line.
    void promotion(const QString &number)
    {
        SqlStatement lines(m_backOffice,
                           s("select b.促销起始日期,b.促销终止日期,a.促销单号,a.编码,a.促销价大杯,a.促销价中杯,a.促销价小杯 "
                             "from tl_503 as b,tl_504 as a where a.促销单号=b.促销单号 and a.促销单号=:单号"));
        lines.bind(s("单号"), number).exec();
        SqlStatement set(m_local, s("update tl_012 set 大杯促销价=:大,中杯促销价=:中,小杯促销价=:小,促销类型=:类型,"
                                    "促销起始日期=:起,促销终止日期=:止 where rowid=:r"));
        const QString table = QStringLiteral("tl_012");
        while (lines.next()) {
            const QString code = lines.value(3).toString();
            const QVariant product = firstLocalRow(table, s("编码"), code);
            if (!product.isValid())
                continue;
            const QString keyText = s("编码=") + code;
            set.bind(s("大"), MasterRow::localValue(table, s("大杯促销价"), lines.value(4), keyText))
                .bind(s("中"), MasterRow::localValue(table, s("中杯促销价"), lines.value(5), keyText))
                .bind(s("小"), MasterRow::localValue(table, s("小杯促销价"), lines.value(6), keyText))
                .bind(s("类型"), QStringLiteral("11"))
                .bind(s("起"), MasterRow::localValue(table, s("促销起始日期"), lines.value(0), keyText))
                .bind(s("止"), MasterRow::localValue(table, s("促销终止日期"), lines.value(1), keyText))
                .bind(s("r"), product)
                .exec();
        }
    }

    QSqlDatabase m_backOffice;
    QSqlDatabase m_local;
};

std::vector<Change> readChanges(const QSqlDatabase &backOffice, qlonglong position)
{
    // Reading after the position in id order applies changes in the order they were logged.
    SqlStatement rows(backOffice, s("select id,类型,商品编码,编码2,操作,日期 from tl_datas where id>:位置 order by id"));
    rows.bind(s("位置"), position).exec();
    const QStringList columns{s("id"), s("类型"), s("商品编码"), s("编码2"), s("操作"), s("日期")};
    std::vector<Change> changes;
    while (rows.next()) {
        Change c;
        const QString keyText = s("id=") + rows.value(0).toString();
        for (int i = 0; i < columns.size(); ++i)
            c.values << MasterRow::localValue(QStringLiteral("pos_datas"), columns.at(i), rows.value(i), keyText);
        c.type = rows.value(1).toString();
        c.operation = rows.value(4).toString();
        // For type "01" the key is 编码2; for every other type it is 商品编码.
        c.key = (c.type == QStringLiteral("01") ? rows.value(3) : rows.value(2)).toString();
        changes.push_back(std::move(c));
    }
    return changes;
}

} // namespace

UpdateOutcome Update::run(const QSqlDatabase &backOffice, const QSqlDatabase &local)
{
    UpdateOutcome outcome;
    try {
        Transaction tx(local);
        // The start time and status text are set before any query, so the status text is there on
        // failures after this point too.
        outcome.startedAt = Clock::instance().now();
        const QLocale locale = QLocale::system();
        outcome.statusText = s("更新时间:") + locale.toString(outcome.startedAt.date(), QLocale::ShortFormat)
            + QLatin1Char(' ') + locale.toString(outcome.startedAt.time(), QLocale::LongFormat);

        // An empty pos_datas gives position 0. With local ids up to 120 and back-office ids 121 to
        // 125, five changes are copied with their own ids, so the next run starts after 125.
        SqlStatement max(local, QStringLiteral("select coalesce(max(id),0) from pos_datas"));
        max.exec();
        const qlonglong position = max.next() ? max.value(0).toLongLong() : 0;

        const std::vector<Change> changes = readChanges(backOffice, position);
        outcome.changes = static_cast<int>(changes.size());
        SqlStatement copy(local, s("insert into pos_datas(id,类型,商品编码,编码2,操作,日期) "
                                   "values(:id,:类型,:商品编码,:编码2,:操作,:日期)"));
        const QStringList columns{s("id"), s("类型"), s("商品编码"), s("编码2"), s("操作"), s("日期")};
        Applier applier(backOffice, local);
        // Each change is logged and then applied inside the same transaction, so a failure on any
        // change commits neither the log rows nor the table writes.
        for (const Change &change : changes) {
            for (int i = 0; i < columns.size(); ++i)
                copy.bind(columns.at(i), change.values.at(i));
            copy.exec();
            applier.apply(change);
        }
        tx.commit();
        outcome.message = SyncTexts::receiveDone();
    } catch (const std::exception &e) {
        outcome.status = SyncOutcome::Status::Failed;
        outcome.error = SyncTexts::errorOf(e);
        outcome.message = SyncTexts::receiveFailed() + QStringLiteral("\r\n") + outcome.error;
        outcome.icon = Prompter::Icon::Information;
    }
    return outcome;
}
