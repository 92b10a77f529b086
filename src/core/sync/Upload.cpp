/*
 * Uploads sales tickets from the local file to the back office. run selects the tickets of a date
 * range from tl_lsb002. send reads their rows from tl_sales, tl_sales002 and tl_sales003 in runs
 * of 500 tickets, converts each value to the server's form and writes the rows through
 * BatchedInsert in one back-office transaction. flag then marks the sent tickets 'T' in a separate
 * local transaction. Because flagging happens only after the server commit, a failure between the
 * two means the tickets are sent again next time rather than lost.
 */
#include "Upload.h"

#include "store/Money.h"
#include "store/Schema.h"
#include "store/SqlDates.h"
#include "store/SqlStatement.h"
#include "store/Transaction.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// rowid is the local tl_lsb002 row, used for flagging; number is the 流水号 that links the ticket to
// its sales rows.
struct Ticket
{
    qlonglong rowid = 0;
    QString number;
};

struct SalesTable
{
    QString name;
    QStringList columns; // in the order of the back-office insert
};

const std::vector<SalesTable> &salesTables()
{
    // The column lists are split once, on the first call, and shared by every later upload.
    static const std::vector<SalesTable> all = [] {
        auto split = [](const char *names) { return s(names).split(QLatin1Char(',')); };
        return std::vector<SalesTable>{
            {QStringLiteral("tl_sales"),
             split("状态,流水号,编码,名称,单位,单价,数量,合计,条形码,优惠,毛利,类别代码,加工备注,加料备注,日期,时间,"
                   "收银机代码,收银员代码,优惠卡,ic卡,会员卡,促销标志,加工状态,加料进价,进价,进价合计,加糖,加温,加冰,"
                   "加奶味,加工说明")},
            {QStringLiteral("tl_sales002"),
             split("流水号,应收金额,已收金额,应找金额,收银员代码,收银机代码,日期,时间,班次")},
            {QStringLiteral("tl_sales003"), split("流水号,收款编码,金额,日期,收银机代码,收银员代码")},
        };
    }();
    return all;
}

// A stored value as the back office takes it: decimals as exact decimal text, dates as date-times.
QVariant serverValue(Schema::Kind kind, const QVariant &stored)
{
    // A null goes out as a null of the kind's own type rather than an untyped value; a date
    // SqlDates cannot read is sent as null.
    switch (kind) {
    case Schema::Kind::Decimal:
    case Schema::Kind::Number:
        return stored.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(Money::fromStored(stored).toString4());
    case Schema::Kind::DateTime: {
        const QDateTime moment = SqlDates::toDateTime(stored);
        return moment.isValid() ? QVariant(moment) : QVariant(QMetaType::fromType<QDateTime>());
    }
    case Schema::Kind::Integer:
        return stored.isNull() ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(stored.toLongLong());
    case Schema::Kind::Text:
        return stored.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(stored.toString());
    }
    return stored;
}

std::vector<Ticket> selectTickets(const QSqlDatabase &local, const QDate &from, const QDate &to, bool unsentOnly)
{
    // Dates may carry a time, so the range is [from, the day after to).
    SqlStatement q(local, QStringLiteral("select rowid,") + s("流水号 from tl_lsb002 where ")
                              + (unsentOnly ? s("上传标志='F' and ") : QString())
                              + s("日期>=:从 and 日期<:至 order by rowid"));
    // The end is exclusive, so from = to = D takes every ticket dated D, with or without a time.
    q.bind(s("从"), SqlDates::dateText(from)).bind(s("至"), SqlDates::dateText(to.addDays(1))).exec();
    std::vector<Ticket> tickets;
    while (q.next())
        tickets.push_back({q.value(0).toLongLong(), q.value(1).toString()});
    return tickets;
}

// SQL Server takes at most 2100 parameters and 1000 rows per statement; PostgreSQL more.
constexpr qsizetype kMaxParameters = 2000;
// Rows per statement come out as min(1000, 2000 / columns). That is 64 rows (1984 parameters) for
// tl_sales with 31 columns, 222 for tl_sales002 with 9, and 333 for tl_sales003 with 6.
constexpr qsizetype kMaxRows = 1000;
// Tickets whose rows are read from the local file by one query.
constexpr size_t kTicketsPerRead = 500;

// A count of 3 gives "?,?,?"; a count of 0 gives an empty string.
QString placeholders(qsizetype count)
{
    QString out;
    out.reserve(count * 2);
    for (qsizetype i = 0; i < count; ++i)
        out += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return out;
}

// Generated statements carry thousands of parameters: they are bound by position, since a bind by
// name searches every name.
template<typename Values>
void bindAll(SqlStatement &statement, const Values &values)
{
    int position = 0;
    for (const auto &value : values)
        statement.query().bindValue(position++, value);
}

// Kinds follow table.columns order and line up with the columns only while every listed column is
// in the schema.
std::vector<Schema::Kind> kindsOf(const SalesTable &table)
{
    std::vector<Schema::Kind> kinds;
    for (const QString &c : table.columns)
        for (const Schema::Column &col : Schema::table(table.name).columns)
            if (col.name == c)
                kinds.push_back(col.kind);
    return kinds;
}

// Inserts rows into one back-office table many to a statement: every whole batch through one
// statement prepared once, the remainder through one more at the end.
class BatchedInsert final
{
public:
    BatchedInsert(const QSqlDatabase &db, const SalesTable &table)
        : m_db(db), m_table(table), m_columns(table.columns.size()),
          m_batchRows(std::min(kMaxRows, kMaxParameters / m_columns))
    {
        m_values.reserve(static_cast<size_t>(m_batchRows * m_columns));
    }

    // Each row must carry exactly one value per column so that the buffer lands on whole batches.
    // For example, 150 tl_sales rows go out as 64 and 64 here, and the last 22 from finish.
    void add(const std::vector<QVariant> &row)
    {
        m_values.insert(m_values.end(), row.begin(), row.end());
        if (static_cast<qsizetype>(m_values.size()) == m_batchRows * m_columns) {
            // The whole-batch statement is prepared on the first full batch and reused for every
            // later one.
            if (!m_whole)
                m_whole.emplace(m_db, statementText(m_batchRows));
            send(*m_whole);
        }
    }

    void finish()
    {
        if (m_values.empty())
            return;
        // The remainder gets a statement sized to the rows left; nothing is sent when the last add
        // completed a batch.
        SqlStatement rest(m_db, statementText(static_cast<qsizetype>(m_values.size()) / m_columns));
        send(rest);
    }

private:
    QString statementText(qsizetype rows) const
    {
        const QString row = QLatin1Char('(') + placeholders(m_columns) + QLatin1Char(')');
        QStringList rowList;
        rowList.reserve(rows);
        for (qsizetype i = 0; i < rows; ++i)
            rowList << row;
        return QStringLiteral("insert into ") + m_table.name + QLatin1Char('(') + m_table.columns.join(QLatin1Char(','))
               + QStringLiteral(") values") + rowList.join(QLatin1Char(','));
    }

    void send(SqlStatement &statement)
    {
        bindAll(statement, m_values);
        statement.exec();
        m_values.clear();
    }

    const QSqlDatabase &m_db;
    const SalesTable &m_table;
    qsizetype m_columns;
    qsizetype m_batchRows;
    std::optional<SqlStatement> m_whole;
    std::vector<QVariant> m_values; // the rows not yet sent, one after the other
};

// The rows of one table for a run of tickets, each ticket's in the file's order, as the server takes them.
QHash<QString, std::vector<std::vector<QVariant>>> readRows(const QSqlDatabase &local, const SalesTable &table,
                                                            const std::vector<Schema::Kind> &kinds,
                                                            const QStringList &numbers)
{
    // Ordering by rowid keeps each ticket's rows in file order; the grouping key is the stored 流水号
    // text.
    SqlStatement read(local, QStringLiteral("select ") + table.columns.join(QLatin1Char(',')) + QStringLiteral(" from ")
                                 + table.name + s(" where 流水号 in (") + placeholders(numbers.size())
                                 + QStringLiteral(") order by rowid"));
    bindAll(read, numbers);
    read.exec();
    const qsizetype numberColumn = table.columns.indexOf(s("流水号"));
    QHash<QString, std::vector<std::vector<QVariant>>> byTicket;
    while (read.next()) {
        std::vector<QVariant> row;
        row.reserve(kinds.size());
        for (size_t i = 0; i < kinds.size(); ++i)
            row.push_back(serverValue(kinds[i], read.value(static_cast<int>(i))));
        byTicket[read.value(static_cast<int>(numberColumn)).toString()].push_back(std::move(row));
    }
    return byTicket;
}

// Copies each ticket's lines, header and payments in one back-office transaction.
void send(const QSqlDatabase &backOffice, const QSqlDatabase &local, const std::vector<Ticket> &tickets)
{
    // Each table keeps its kinds and its own batched insert for the whole send, so batches fill
    // across chunks of tickets.
    struct Copy
    {
        const SalesTable *table;
        std::vector<Schema::Kind> kinds;
        BatchedInsert insert;
    };
    Transaction tx(backOffice);
    std::vector<Copy> copies;
    copies.reserve(salesTables().size());
    for (const SalesTable &t : salesTables())
        copies.push_back({&t, kindsOf(t), BatchedInsert(backOffice, t)});
    for (size_t first = 0; first < tickets.size(); first += kTicketsPerRead) {
        const size_t end = std::min(tickets.size(), first + kTicketsPerRead);
        QStringList numbers;
        // The IN list holds each number once, at most 500 parameters per read.
        QSet<QString> seen;
        for (size_t i = first; i < end; ++i)
            if (!seen.contains(tickets[i].number)) {
                seen.insert(tickets[i].number);
                numbers << tickets[i].number;
            }
        // Within a chunk the tables go in salesTables order, and each table's rows follow the
        // order the tickets were selected in.
        for (Copy &copy : copies) {
            const auto rows = readRows(local, *copy.table, copy.kinds, numbers);
            // A ticket logged twice goes twice, as its log rows say.
            for (size_t i = first; i < end; ++i) {
                const auto found = rows.constFind(tickets[i].number);
                if (found == rows.cend())
                    continue;
                for (const std::vector<QVariant> &row : *found)
                    copy.insert.add(row);
            }
        }
    }
    // The remainders are flushed before the single commit; an exception anywhere earlier skips it.
    for (Copy &copy : copies)
        copy.insert.finish();
    tx.commit();
}

void flag(const QSqlDatabase &local, const std::vector<Ticket> &tickets)
{
    Transaction tx(local);
    for (size_t first = 0; first < tickets.size(); first += kTicketsPerRead) {
        const size_t end = std::min(tickets.size(), first + kTicketsPerRead);
        // The 'F' condition leaves tickets already marked 'T' as they are; rowids go 500 to a
        // statement.
        SqlStatement set(local, s("update tl_lsb002 set 上传标志='T' where 上传标志='F' and rowid in (")
                                    + placeholders(static_cast<qsizetype>(end - first)) + QLatin1Char(')'));
        QVariantList rowids;
        for (size_t i = first; i < end; ++i)
            rowids << tickets[i].rowid;
        bindAll(set, rowids);
        set.exec();
    }
    tx.commit();
}

// Sets status and error text only; the caller adds a message or icon where it needs one.
UploadOutcome failed(const std::exception &e)
{
    UploadOutcome outcome;
    outcome.status = SyncOutcome::Status::Failed;
    outcome.error = SyncTexts::errorOf(e);
    return outcome;
}

UploadOutcome run(const QSqlDatabase &backOffice, const QSqlDatabase &local, const QDate &from, const QDate &to,
                  bool unsentOnly)
{
    std::vector<Ticket> tickets;
    try {
        // Only a failure to read the local tickets gets a message: the error itself, with the
        // critical icon.
        tickets = selectTickets(local, from, to, unsentOnly);
    } catch (const std::exception &e) {
        UploadOutcome outcome = failed(e);
        outcome.message = outcome.error;
        outcome.icon = Prompter::Icon::Critical;
        return outcome;
    }
    // With no tickets nothing is sent. The upload still reports flagged, since none is left
    // unflagged, while the re-upload reports false.
    if (tickets.empty()) {
        UploadOutcome outcome;
        outcome.flagged = unsentOnly;
        return outcome;
    }
    try {
        send(backOffice, local, tickets);
    } catch (const std::exception &e) {
        return failed(e);
    }
    UploadOutcome outcome;
    // Counts the selected tl_lsb002 rows, a repeated number once per row.
    outcome.tickets = static_cast<int>(tickets.size());
    // The re-upload stops here and leaves the flags unchanged.
    if (!unsentOnly)
        return outcome;
    // If flagging fails, the outcome stays Done with its ticket count, flagged false and the error
    // text.
    try {
        flag(local, tickets);
        outcome.flagged = true;
    } catch (const std::exception &e) {
        // The server has them; unflagged, they go again next time rather than never.
        outcome.error = SyncTexts::errorOf(e);
    }
    return outcome;
}

} // namespace

QString Upload::offlineText() { return s("请先进行连接服务器,当前状态没有联网"); }
QString Upload::confirmationText()
{
    return s("确定要进行销售数据重新上传!请确认后台数据已经处理完成,才能重新上传数据");
}
QString Upload::reuploadDoneText() { return s("数据重新上传完成!"); }

UploadOutcome Upload::upload(const QSqlDatabase &backOffice, const QSqlDatabase &local, const QDate &from,
                             const QDate &to)
{
    return run(backOffice, local, from, to, true);
}

UploadOutcome Upload::reupload(const QSqlDatabase &backOffice, const QSqlDatabase &local, const QDate &from,
                               const QDate &to)
{
    // Only a successful run gets the done text; a failed one keeps failed's empty message.
    UploadOutcome outcome = run(backOffice, local, from, to, false);
    if (outcome.ok())
        outcome.message = reuploadDoneText();
    return outcome;
}

UploadOutcome Upload::afterCheckout(const QSqlDatabase &backOffice, const QSqlDatabase &local, const QDate &from,
                                    const QDate &to)
{
    // run already catches its stages' failures; this catch covers anything thrown outside them, so
    // the checkout never sees an exception.
    try {
        return upload(backOffice, local, from, to);
    } catch (const std::exception &e) {
        return failed(e);
    }
}
