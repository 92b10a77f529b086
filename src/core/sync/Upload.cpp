#include "Upload.h"

#include "store/Money.h"
#include "store/Schema.h"
#include "store/SqlDates.h"
#include "store/SqlStatement.h"
#include "store/Transaction.h"

#include <QDateTime>
#include <QStringList>
#include <vector>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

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
    q.bind(s("从"), SqlDates::dateText(from)).bind(s("至"), SqlDates::dateText(to.addDays(1))).exec();
    std::vector<Ticket> tickets;
    while (q.next())
        tickets.push_back({q.value(0).toLongLong(), q.value(1).toString()});
    return tickets;
}

// Copies each ticket's lines, header and payments in one back-office transaction.
void send(const QSqlDatabase &backOffice, const QSqlDatabase &local, const std::vector<Ticket> &tickets)
{
    struct Copy
    {
        SqlStatement read;
        SqlStatement insert;
        std::vector<Schema::Kind> kinds;
        const SalesTable *table;
    };
    std::vector<Copy> copies;
    for (const SalesTable &t : salesTables()) {
        std::vector<Schema::Kind> kinds;
        for (const QString &c : t.columns)
            for (const Schema::Column &col : Schema::table(t.name).columns)
                if (col.name == c)
                    kinds.push_back(col.kind);
        copies.push_back({SqlStatement(local, QStringLiteral("select ") + t.columns.join(QLatin1Char(','))
                                                  + QStringLiteral(" from ") + t.name + s(" where 流水号=:流水号 order by rowid")),
                          SqlStatement(backOffice, QStringLiteral("insert into ") + t.name + QLatin1Char('(')
                                                       + t.columns.join(QLatin1Char(',')) + QStringLiteral(") values(:")
                                                       + t.columns.join(QStringLiteral(",:")) + QLatin1Char(')')),
                          kinds, &t});
    }
    Transaction tx(backOffice);
    for (const Ticket &ticket : tickets) {
        for (Copy &copy : copies) {
            copy.read.bind(s("流水号"), ticket.number).exec();
            while (copy.read.next()) {
                for (qsizetype i = 0; i < copy.table->columns.size(); ++i)
                    copy.insert.bind(copy.table->columns.at(i),
                                     serverValue(copy.kinds.at(i), copy.read.value(static_cast<int>(i))));
                copy.insert.exec();
            }
        }
    }
    tx.commit();
}

void flag(const QSqlDatabase &local, const std::vector<Ticket> &tickets)
{
    Transaction tx(local);
    SqlStatement set(local, s("update tl_lsb002 set 上传标志='T' where rowid=:r and 上传标志='F'"));
    for (const Ticket &ticket : tickets)
        set.bind(QStringLiteral("r"), ticket.rowid).exec();
    tx.commit();
}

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
        tickets = selectTickets(local, from, to, unsentOnly);
    } catch (const std::exception &e) {
        UploadOutcome outcome = failed(e);
        outcome.message = outcome.error;
        outcome.icon = Prompter::Icon::Critical;
        return outcome;
    }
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
    outcome.tickets = static_cast<int>(tickets.size());
    if (!unsentOnly)
        return outcome;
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
    UploadOutcome outcome = run(backOffice, local, from, to, false);
    if (outcome.ok())
        outcome.message = reuploadDoneText();
    return outcome;
}

UploadOutcome Upload::afterCheckout(const QSqlDatabase &backOffice, const QSqlDatabase &local, const QDate &from,
                                    const QDate &to)
{
    try {
        return upload(backOffice, local, from, to);
    } catch (const std::exception &e) {
        return failed(e);
    }
}
