/*
 * Reads and writes the settings row of tl_lsb and turns it into RegisterState. Each operation
 * starts with read, which takes the lowest-rowid row, parses its dates and counter strictly and
 * keeps the raw values for messages; damage names the first unusable one. loadAtLogin creates,
 * checks or resets the row and fills the state. The two saves check the page's text before one
 * update by rowid. storedCounter reads the counter, and advanceCounter writes it plus one.
 */
#include "RegisterSettings.h"

#include "Clock.h"
#include "GbkText.h"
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

// Holds one row of tl_lsb as read. Each parsed date or counter sits beside its raw value; an
// invalid QDate or an empty counter marks a value that failed the strict parse.
struct Record
{
    QString registerCode;
    QVariant storedCounter; // as stored, for the message when it is unusable
    std::optional<qint64> counter;
    QVariant storedCounterDate;
    QDate counterDate;
    QVariant storedBusinessDate;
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

// Only the forms the till itself writes count as a date: "2099/01/01", 20990101 or
// "2099-01-01junk" are not read as some other day or as no day at all.
QDate strictDate(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    const QString text = stored.toString();
    // The text is parsed, then must equal the date or date-time text SqlDates produces for the
    // result, so any other spelling is refused.
    const QDateTime moment = SqlDates::toDateTime(text);
    if (!moment.isValid() || (text != SqlDates::dateText(moment.date()) && text != SqlDates::dateTimeText(moment)))
        return {};
    return moment.date();
}

// A counter is a whole number from 1 up; text, NULL, fractions and negatives are not.
std::optional<qint64> strictCounter(const QVariant &stored)
{
    const int type = stored.typeId();
    // The stored type must be an integer, so text such as "5" or a real number is refused even
    // where toLongLong could convert it.
    if (stored.isNull() || (type != QMetaType::LongLong && type != QMetaType::Int))
        return std::nullopt;
    const qint64 value = stored.toLongLong();
    if (value < 1)
        return std::nullopt;
    return value;
}

QString shown(const QVariant &stored)
{
    // NULL is named as such, and any other value is quoted, so an empty string shows as two
    // quotes.
    return stored.isNull() ? QStringLiteral("空值(NULL)") : QLatin1Char('"') + stored.toString() + QLatin1Char('"');
}

QString unreadable(const QString &column, const QVariant &stored, const QString &what)
{
    return QStringLiteral("收银系统设置记录tl_lsb的") + column + QStringLiteral("为") + shown(stored)
         + QStringLiteral(",不是有效的") + what + QStringLiteral(",请修改后重新进入!");
}

// Why the record cannot be worked with, or empty when it can.
QString damage(const Record &r)
{
    // The fields are checked in this order and only the first bad one is reported: business date,
    // then counter date, then counter.
    if (!r.businessDate.isValid())
        return unreadable(QStringLiteral("当前日期"), r.storedBusinessDate, QStringLiteral("日期"));
    if (!r.counterDate.isValid())
        return unreadable(QStringLiteral("日期"), r.storedCounterDate, QStringLiteral("日期"));
    if (!r.counter)
        return unreadable(QStringLiteral("流水号"), r.storedCounter, QStringLiteral("流水号计数(从1起的整数)"));
    return {};
}

// tl_lsb has no key; the record is its first row, found by rowid.
std::optional<std::pair<qint64, Record>> read(const QSqlDatabase &db)
{
    // rowid is selected first, so column 0 is the row's key; the other fields are taken by column
    // name.
    SqlStatement q(db, QStringLiteral("select rowid,* from tl_lsb order by rowid limit 1"));
    q.exec();
    if (!q.next())
        return std::nullopt;
    Record r;
    r.registerCode = q.value(QStringLiteral("收银机代码")).toString();
    r.storedCounter = q.value(QStringLiteral("流水号"));
    r.counter = strictCounter(r.storedCounter);
    r.storedCounterDate = q.value(QStringLiteral("日期"));
    r.counterDate = strictDate(r.storedCounterDate);
    r.storedBusinessDate = q.value(QStringLiteral("当前日期"));
    r.businessDate = strictDate(r.storedBusinessDate);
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

// The counter for a sale; a record damaged since login stops the sale instead of numbering it badly.
qint64 usableCounter(const std::optional<std::pair<qint64, Record>> &found)
{
    // A missing record and a bad counter both throw DbError rather than yield a number.
    if (!found)
        throw DbError(QStringLiteral("tl_lsb has no settings record"));
    if (!found->second.counter)
        throw DbError(damage(found->second));
    return *found->second.counter;
}

QString describe(char32_t c)
{
    // The code point is written in hex with at least four digits and upper-cased, so a tab reads
    // U+0009. A printable non-space character is also shown itself in quotes.
    const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    const bool visible = QChar::isPrint(c) && !QChar::isSpace(c);
    return visible ? QStringLiteral("“") + QString::fromUcs4(&c, 1) + QStringLiteral("”(") + code + QLatin1Char(')')
                   : code;
}

// The receipt printer takes GBK text on one line: control characters (tabs, line breaks) and
// anything GBK has no code for would misprint. Returns the message naming the first such
// character, or empty.
QString unprintable(const QString &label, const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken whole, so a character outside the BMP is tested and named as
        // one. A lone high surrogate at the end is taken alone.
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString piece = text.mid(i, len);
        const char32_t c = piece.toUcs4().value(0);
        const QChar::Category category = QChar::category(c);
        const bool control = category == QChar::Other_Control || category == QChar::Other_Format
                          || category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
        // Each character is encoded on its own, so the loop stops at the first one GBK cannot
        // hold.
        if (control || Gbk::firstUnencodable(piece) >= 0)
            return label + QStringLiteral("中有小票打印不出的字符") + describe(c) + QStringLiteral(",请删除后再保存!");
        i += len;
    }
    return {};
}

QString failed(const DbError &error)
{
    // The save-failed heading and a CR LF come before the engine's text.
    return QStringLiteral("保存设置失败!\r\n") + error.text();
}

QString flag(bool on)
{
    // loadAtLogin compares these stored flags with "T", so any other stored text reads as off.
    return on ? QStringLiteral("T") : QStringLiteral("F");
}

QString shortDate(const QDate &date)
{
    // Uses the system locale's short form; it appears only in the clock-back message.
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

void create(const QSqlDatabase &db, const QDate &today)
{
    // Writes the default row: register code 099, counter 1, both dates today, both upload flags
    // "F", and 折率 0.95 stored as 9500 units.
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
        // The row is read back after the insert, so the state below uses what was actually stored,
        // including counter 1.
        create(db, today);
        found = read(db);
        Prompter::notice(QStringLiteral("请注意需要重新设置收银机号!"));
    } else {
        const Record &r = found->second;
        // An unreadable date would skip the clock-back test and an unreadable counter would give
        // malformed ticket numbers: refuse before anything is changed.
        if (const QString why = damage(r); !why.isEmpty()) {
            Prompter::show(why, QStringLiteral("提示"), Prompter::Icon::Warning);
            return LoginCheck::EndProgram;
        }
        // A computer date earlier than the stored business date ends the program with both dates
        // shown; an equal or later date passes.
        if (today < r.businessDate) {
            Prompter::show(QStringLiteral("收银系统日期为:") + shortDate(r.businessDate) + QStringLiteral("     电脑日期")
                               + shortDate(today) + QStringLiteral("   小于收银系统日期,请修改后重新进入!"),
                           QStringLiteral("提示"), Prompter::Icon::None);
            return LoginCheck::EndProgram;
        }
        // A counter date other than today restarts the counter at 1 and moves both 日期 and 当前日期 to
        // today. The row is then read again.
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
    // The ticket number uses today and the counter as now stored: 1 after a create or a new-day
    // reset, otherwise the stored value.
    state.setTicketNumber(TicketNumber::stored(today, usableCounter(found)));

    RegisterState::Settings s;
    s.registerCode = r.registerCode;
    s.shopName = r.shopName;
    s.advert1 = r.advert1;
    s.advert2 = r.advert2;
    s.businessDate = r.businessDate;
    s.realtimeUpload = r.realtime == QStringLiteral("T");
    s.noReceipt = r.noReceipt == QStringLiteral("T");
    // A port not listed in printerPorts() becomes empty rather than being kept.
    s.printerPort = RegisterState::printerPorts().contains(r.port) ? r.port : QString();
    s.ticketInsert = r.insert.trimmed();
    // The clearing switch and its days are stored only; they start unticked and unselected.
    state.setSettings(s);
    return LoginCheck::Ready;
}

SaveOutcome saveShopPage(const QSqlDatabase &db, const RegisterState &state)
{
    const RegisterState::Settings &s = state.settings();
    try {
        const auto found = read(db);
        // The record is read before any page check, so a missing row is reported as NoRecord even
        // when the page data is bad.
        if (!found)
            return {SaveResult::NoRecord, {}};
        if (!s.businessDate.isValid())
            return {SaveResult::Refused, QStringLiteral("收银系统日期无效,请重新选择后再保存!")};
        const std::pair<QString, const QString *> printed[] = {{QStringLiteral("商店名称"), &s.shopName},
                                                               {QStringLiteral("广告1"), &s.advert1},
                                                               {QStringLiteral("广告2"), &s.advert2}};
        // Shop name, advert 1 and advert 2 are checked in that order, and the first bad one is
        // reported. The register code is not checked here.
        for (const auto &[label, text] : printed)
            if (const QString why = unprintable(label, *text); !why.isEmpty())
                return {SaveResult::Refused, why};
        const Record &r = found->second;
        const bool dateChanged = s.businessDate != r.businessDate;
        // A changed date needs a usable counter to raise. With the date unchanged, a damaged
        // counter is left alone and the save goes ahead.
        if (dateChanged && !r.counter)
            return {SaveResult::Refused, damage(r)};
        // Past 3000 already, a reset would number today's tickets a second time; NULL keeps the counter.
        const QVariant counter = dateChanged ? QVariant(std::max<qint64>(3000, *r.counter)) : QVariant();
        // The counter date 日期 is not touched, so the next login's new-day test still compares it
        // with the computer date.
        SqlStatement(db, QStringLiteral("update tl_lsb set 收银机代码=:收银机代码,商店名称=:商店名称,备注9=:备注9,"
                                        "备注10=:备注10,当前日期=:当前日期,流水号=coalesce(:流水号,流水号) where rowid=:rowid"))
            .bind(QStringLiteral("收银机代码"), s.registerCode)
            .bind(QStringLiteral("商店名称"), s.shopName)
            .bind(QStringLiteral("备注9"), s.advert1)
            .bind(QStringLiteral("备注10"), s.advert2)
            .bind(QStringLiteral("当前日期"), SqlDates::dateText(s.businessDate))
            .bind(QStringLiteral("流水号"), counter)
            .bind(QStringLiteral("rowid"), found->first)
            .exec();
        return {SaveResult::Saved, {}};
    } catch (const DbError &error) {
        return {SaveResult::Failed, failed(error)};
    }
}

SaveOutcome saveBasicPage(const QSqlDatabase &db, const RegisterState &state)
{
    const RegisterState::Settings &s = state.settings();
    // This is checked before the database is touched: automatic clearing switched on needs its
    // days.
    if (s.autoClear && s.clearDays.isEmpty())
        return {SaveResult::DaysMissing, {}};
    const QString insert = s.ticketInsert.trimmed();
    try {
        const auto found = read(db);
        if (!found)
            return {SaveResult::NoRecord, {}};
        // This is checked after the read, so a missing record is reported first as NoRecord.
        if (const QString why = unprintable(QStringLiteral("流水号添加"), insert); !why.isEmpty())
            return {SaveResult::Refused, why};
        SqlStatement(db, QStringLiteral("update tl_lsb set 实时上传=:实时上传,备注2=:备注2,备注8=:备注8,备注7=:备注7,"
                                        "显示删除=:显示删除,备注1=:备注1 where rowid=:rowid"))
            .bind(QStringLiteral("实时上传"), flag(s.realtimeUpload))
            .bind(QStringLiteral("备注2"), flag(s.noReceipt))
            .bind(QStringLiteral("备注8"), s.printerPort)
            .bind(QStringLiteral("备注7"), insert)
            .bind(QStringLiteral("显示删除"), flag(s.autoClear))
            .bind(QStringLiteral("备注1"), s.autoClear ? s.clearDays : found->second.clearDays)
            .bind(QStringLiteral("rowid"), found->first)
            .exec();
        return {SaveResult::Saved, {}};
    } catch (const DbError &error) {
        return {SaveResult::Failed, failed(error)};
    }
}

qint64 storedCounter(const QSqlDatabase &db)
{
    // This only reads; nothing is written.
    return usableCounter(read(db));
}

void advanceCounter(const QSqlDatabase &db, RegisterState &state)
{
    const auto found = read(db);
    // usableCounter throws before the update on a missing row or a bad counter, so nothing is
    // written in those cases.
    const qint64 next = usableCounter(found) + 1;
    SqlStatement(db, QStringLiteral("update tl_lsb set 流水号=:流水号 where rowid=:rowid"))
        .bind(QStringLiteral("流水号"), next)
        .bind(QStringLiteral("rowid"), found->first)
        .exec();
    // The new number uses the register date fixed at login, not the clock's current date.
    state.setTicketNumber(TicketNumber::stored(state.registerDate(), next));
}

} // namespace RegisterSettings
