#include "RegisterSettings.h"

#include "Clock.h"
#include "Money.h"
#include "Prompter.h"
#include "RegisterState.h"
#include "SqlDates.h"
#include "SqlStatement.h"
#include "TicketNumber.h"

#include <QLocale>
#include <algorithm>
#include <optional>

namespace RegisterSettings {

namespace {

struct Record
{
    QString registerCode;
    qint64 counter = 0;
    QDate counterDate;
    QDate businessDate;
    QString realtime;
    QString shopName;
    QString advert1;
    QString advert2;
    QString noReceipt;
    QString port;
    QString insert;
    QString clearFlag;
    QString clearDays;
};

// tl_lsb has no key; the record is its first row, found by rowid.
std::optional<std::pair<qint64, Record>> read(const QSqlDatabase &db)
{
    SqlStatement q(db, QStringLiteral("select rowid,* from tl_lsb order by rowid limit 1"));
    q.exec();
    if (!q.next())
        return std::nullopt;
    Record r;
    r.registerCode = q.value(QStringLiteral("收银机代码")).toString();
    r.counter = q.value(QStringLiteral("流水号")).toLongLong();
    r.counterDate = SqlDates::toDate(q.value(QStringLiteral("日期")));
    r.businessDate = SqlDates::toDate(q.value(QStringLiteral("当前日期")));
    r.realtime = q.value(QStringLiteral("实时上传")).toString();
    r.shopName = q.value(QStringLiteral("商店名称")).toString();
    r.advert1 = q.value(QStringLiteral("备注9")).toString();
    r.advert2 = q.value(QStringLiteral("备注10")).toString();
    r.noReceipt = q.value(QStringLiteral("备注2")).toString();
    r.port = q.value(QStringLiteral("备注8")).toString();
    r.insert = q.value(QStringLiteral("备注7")).toString();
    r.clearFlag = q.value(QStringLiteral("显示删除")).toString();
    r.clearDays = q.value(QStringLiteral("备注1")).toString();
    return std::make_pair(q.value(0).toLongLong(), r);
}

QString flag(bool on)
{
    return on ? QStringLiteral("T") : QStringLiteral("F");
}

QString shortDate(const QDate &date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

void create(const QSqlDatabase &db, const QDate &today)
{
    SqlStatement(db, QStringLiteral("insert into tl_lsb(收银机代码,流水号,日期,当前日期,实时上传,上传记账,折率) "
                                    "values(:收银机代码,:流水号,:日期,:当前日期,:实时上传,:上传记账,:折率)"))
        .bind(QStringLiteral("收银机代码"), QStringLiteral("099"))
        .bind(QStringLiteral("流水号"), 1)
        .bind(QStringLiteral("日期"), SqlDates::dateText(today))
        .bind(QStringLiteral("当前日期"), SqlDates::dateText(today))
        .bind(QStringLiteral("实时上传"), QStringLiteral("F"))
        .bind(QStringLiteral("上传记账"), QStringLiteral("F"))
        .bind(QStringLiteral("折率"), Money::fromText(QStringLiteral("0.95")).toStored())
        .exec();
}

} // namespace

LoginCheck loadAtLogin(const QSqlDatabase &db, RegisterState &state)
{
    const QDate today = Clock::instance().today();
    auto found = read(db);
    if (!found) {
        create(db, today);
        found = read(db);
        Prompter::notice(QStringLiteral("请注意需要重新设置收银机号!"));
    } else {
        const Record &r = found->second;
        if (today < r.businessDate) {
            Prompter::show(QStringLiteral("收银系统日期为:") + shortDate(r.businessDate) + QStringLiteral("     电脑日期")
                               + shortDate(today) + QStringLiteral("   小于收银系统日期,请修改后重新进入!"),
                           QStringLiteral("提示"), Prompter::Icon::None);
            return LoginCheck::EndProgram;
        }
        if (r.counterDate != today) {
            SqlStatement(db, QStringLiteral("update tl_lsb set 流水号=1,日期=:日期,当前日期=:日期 where rowid=:rowid"))
                .bind(QStringLiteral("日期"), SqlDates::dateText(today))
                .bind(QStringLiteral("rowid"), found->first)
                .exec();
            found = read(db);
        }
    }
    const Record &r = found->second;
    state.setRegisterDate(today);
    state.setTicketNumber(TicketNumber::stored(today, r.counter));

    RegisterState::Settings s;
    s.registerCode = r.registerCode;
    s.shopName = r.shopName;
    s.advert1 = r.advert1;
    s.advert2 = r.advert2;
    s.businessDate = r.businessDate;
    s.realtimeUpload = r.realtime == QStringLiteral("T");
    s.noReceipt = r.noReceipt == QStringLiteral("T");
    s.printerPort = RegisterState::printerPorts().contains(r.port) ? r.port : QString();
    s.ticketInsert = r.insert.trimmed();
    // The clearing switch and its days are stored only; they start unticked and unselected.
    state.setSettings(s);
    return LoginCheck::Ready;
}

SaveResult saveShopPage(const QSqlDatabase &db, const RegisterState &state)
{
    const auto found = read(db);
    if (!found)
        return SaveResult::NoRecord;
    const RegisterState::Settings &s = state.settings();
    const bool dateChanged = s.businessDate != found->second.businessDate;
    SqlStatement(db, QStringLiteral("update tl_lsb set 收银机代码=:收银机代码,商店名称=:商店名称,备注9=:备注9,"
                                    "备注10=:备注10,当前日期=:当前日期,流水号=:流水号 where rowid=:rowid"))
        .bind(QStringLiteral("收银机代码"), s.registerCode)
        .bind(QStringLiteral("商店名称"), s.shopName)
        .bind(QStringLiteral("备注9"), s.advert1)
        .bind(QStringLiteral("备注10"), s.advert2)
        .bind(QStringLiteral("当前日期"), SqlDates::dateText(s.businessDate))
        // Past 3000 already, a reset would number today's tickets a second time.
        .bind(QStringLiteral("流水号"), dateChanged ? std::max<qint64>(3000, found->second.counter) : found->second.counter)
        .bind(QStringLiteral("rowid"), found->first)
        .exec();
    return SaveResult::Saved;
}

SaveResult saveBasicPage(const QSqlDatabase &db, const RegisterState &state)
{
    const RegisterState::Settings &s = state.settings();
    if (s.autoClear && s.clearDays.isEmpty())
        return SaveResult::DaysMissing;
    const auto found = read(db);
    if (!found)
        return SaveResult::NoRecord;
    SqlStatement(db, QStringLiteral("update tl_lsb set 实时上传=:实时上传,备注2=:备注2,备注8=:备注8,备注7=:备注7,"
                                    "显示删除=:显示删除,备注1=:备注1 where rowid=:rowid"))
        .bind(QStringLiteral("实时上传"), flag(s.realtimeUpload))
        .bind(QStringLiteral("备注2"), flag(s.noReceipt))
        .bind(QStringLiteral("备注8"), s.printerPort)
        .bind(QStringLiteral("备注7"), s.ticketInsert.trimmed())
        .bind(QStringLiteral("显示删除"), flag(s.autoClear))
        .bind(QStringLiteral("备注1"), s.autoClear ? s.clearDays : found->second.clearDays)
        .bind(QStringLiteral("rowid"), found->first)
        .exec();
    return SaveResult::Saved;
}

qint64 storedCounter(const QSqlDatabase &db)
{
    const auto found = read(db);
    if (!found)
        throw DbError(QStringLiteral("tl_lsb has no settings record"));
    return found->second.counter;
}

void advanceCounter(const QSqlDatabase &db, RegisterState &state)
{
    const auto found = read(db);
    if (!found)
        throw DbError(QStringLiteral("tl_lsb has no settings record"));
    const qint64 next = found->second.counter + 1;
    SqlStatement(db, QStringLiteral("update tl_lsb set 流水号=:流水号 where rowid=:rowid"))
        .bind(QStringLiteral("流水号"), next)
        .bind(QStringLiteral("rowid"), found->first)
        .exec();
    state.setTicketNumber(TicketNumber::stored(state.registerDate(), next));
}

} // namespace RegisterSettings
