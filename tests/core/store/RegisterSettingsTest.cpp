/*
 * Tests RegisterSettings, which loads the single tl_lsb row into a RegisterState at login and
 * writes it back from the shop and basic settings pages. The tests run against a real test
 * database and a fixed clock. loadAtLogin creates the row on first use, restarts the counter on a
 * new day, and ends the program when the computer date is behind the stored date or the row is
 * damaged. Saves check that text can be printed on the receipt and report through SaveResult.
 * Refused, failed or damaged cases are checked to leave the row unchanged. The fixture's prompter
 * is read back to check each message shown.
 */
#include "store/Clock.h"
#include "store/RegisterSettings.h"
#include "store/RegisterState.h"
#include "store/SqlStatement.h"

#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

using LoginCheck = RegisterSettings::LoginCheck;
using SaveResult = RegisterSettings::SaveResult;

class RegisterSettingsTest : public ::testing::Test
{
protected:
    // Clearing the clock keeps later tests from reaching this fixture's FixedClock after it has
    // been destroyed.
    void TearDown() override { Clock::setInstance(nullptr); }

    void setToday(const QDate &day) { m_clock.set(QDateTime(day, QTime(9, 30))); }
    // Selects without a where clause, so it relies on tl_lsb holding a single row.
    QVariant stored(const char *column) const
    {
        return file.scalar(QStringLiteral("select ") + QString::fromUtf8(column) + QStringLiteral(" from tl_lsb"));
    }
    // Updates every row of tl_lsb, which here is the single record.
    void setStored(const char *assignments) const
    {
        file.exec(QStringLiteral("update tl_lsb set ") + QString::fromUtf8(assignments));
    }
    LoginCheck login() { return RegisterSettings::loadAtLogin(file.db(), state); }
    // Returns an empty array if the file cannot be opened, so two failed reads would compare
    // equal.
    QByteArray fileBytes() const
    {
        QFile f(file.path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // quote() renders each value as an SQL literal, so NULL, text and numbers stay distinct in one
    // string that can be compared before and after a save.
    QString record() const
    {
        return file.scalar(QStringLiteral("select quote(收银机代码)||quote(流水号)||quote(日期)||quote(当前日期)||"
                                          "quote(商店名称)||quote(备注9)||quote(备注10)||quote(备注7) from tl_lsb"))
            .toString();
    }

    // Members are built in declaration order, so the comma expression installs this clock before
    // file, prompter and state exist; the 0 it stores is never used.
    FixedClock m_clock{QDateTime(QDate(2026, 12, 12), QTime(9, 30))};
    int installed = (Clock::setInstance(&m_clock), 0);
    TestDatabase file;
    ScriptedPrompter prompter;
    RegisterState state;
};

TEST_F(RegisterSettingsTest, FirstLoginCreatesTheRecordWithItsNotice)
{
    // The first login finds no row and creates it with register code 099, counter 1 and both dates
    // set to today.
    ASSERT_EQ(login(), LoginCheck::Ready);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("请注意需要重新设置收银机号!")});
    EXPECT_EQ(prompter.messages().first().caption, QStringLiteral("提示"));
    EXPECT_EQ(file.scalar(QStringLiteral("select count(*) from tl_lsb")).toInt(), 1);
    EXPECT_EQ(stored("收银机代码").toString(), QStringLiteral("099"));
    EXPECT_EQ(stored("流水号").toInt(), 1);
    EXPECT_EQ(stored("日期").toString(), QStringLiteral("2026-12-12"));
    EXPECT_EQ(stored("当前日期").toString(), QStringLiteral("2026-12-12"));
    EXPECT_EQ(stored("实时上传").toString(), QStringLiteral("F"));
    EXPECT_EQ(stored("上传记账").toString(), QStringLiteral("F"));
    EXPECT_EQ(stored("折率").toLongLong(), 9500);
    // The ticket number is the register date as yyyyMMdd followed by the counter padded to four
    // digits: 20261212 and 1 give 202612120001.
    EXPECT_EQ(state.ticketNumber(), QStringLiteral("202612120001"));
    EXPECT_EQ(state.settings().registerCode, QStringLiteral("099"));
    EXPECT_FALSE(state.settings().realtimeUpload);
    EXPECT_EQ(state.registerDate(), QDate(2026, 12, 12));
}

TEST_F(RegisterSettingsTest, SameDayGoesOnAndANewDayRestartsTheCounter)
{
    login();
    // On the same day the stored counter is used as it is, so 7 gives 202612120007 and no notice
    // is shown.
    setStored("流水号=7");
    prompter.clear();
    ASSERT_EQ(login(), LoginCheck::Ready);
    EXPECT_TRUE(prompter.texts().isEmpty());
    EXPECT_EQ(state.ticketNumber(), QStringLiteral("202612120007"));

    // A new day resets the counter to 1 and moves both date columns to the new day.
    setToday(QDate(2026, 12, 13));
    ASSERT_EQ(login(), LoginCheck::Ready);
    EXPECT_EQ(stored("流水号").toInt(), 1);
    EXPECT_EQ(stored("日期").toString(), QStringLiteral("2026-12-13"));
    EXPECT_EQ(stored("当前日期").toString(), QStringLiteral("2026-12-13"));
    EXPECT_EQ(state.ticketNumber(), QStringLiteral("202612130001"));
}

TEST_F(RegisterSettingsTest, ComputerDateBeforeTheBusinessDateEndsTheProgramAndChangesNothing)
{
    login();
    // The stored business date, 12-20, is later than the clock's 12-12, so the login must stop
    // without touching the counter or the date.
    setStored("当前日期='2026-12-20',流水号=5");
    prompter.clear();
    ASSERT_EQ(login(), LoginCheck::EndProgram);
    const QLocale locale = QLocale::system();
    ASSERT_EQ(prompter.messages().size(), 1);
    const Prompter::Message &m = prompter.messages().first();
    // Both dates are formatted with the system locale's short format, so the expected text is
    // built the same way rather than written out.
    EXPECT_EQ(m.text, QStringLiteral("收银系统日期为:") + locale.toString(QDate(2026, 12, 20), QLocale::ShortFormat)
                          + QStringLiteral("     电脑日期") + locale.toString(QDate(2026, 12, 12), QLocale::ShortFormat)
                          + QStringLiteral("   小于收银系统日期,请修改后重新进入!"));
    EXPECT_EQ(m.caption, QStringLiteral("提示"));
    EXPECT_EQ(m.icon, Prompter::Icon::None);
    EXPECT_EQ(stored("流水号").toInt(), 5);
    EXPECT_EQ(stored("当前日期").toString(), QStringLiteral("2026-12-20"));
}

// A date the till cannot read would skip the clock-back test; a bad counter would give malformed
// ticket numbers. Each refuses the start, names the column and value, and changes nothing.
TEST_F(RegisterSettingsTest, ADamagedRecordRefusesTheStartAndStaysAsItWas)
{
    struct Case { const char *assignment; const char *column; const char *value; };
    // Text values appear in the message in double quotes, and NULL appears bare, so a NULL and the
    // text "NULL" can be told apart.
    const Case cases[] = {
        {"当前日期='2099/01/01'", "当前日期", "\"2099/01/01\""},
        {"当前日期=20990101", "当前日期", "\"20990101\""},
        {"当前日期='下周一'", "当前日期", "\"下周一\""},
        {"当前日期='2026-12-12x'", "当前日期", "\"2026-12-12x\""},
        {"当前日期='2026-02-30'", "当前日期", "\"2026-02-30\""},
        {"当前日期=NULL", "当前日期", "NULL"},
        {"日期='12/12/2026'", "日期", "\"12/12/2026\""},
        {"日期=NULL", "日期", "NULL"},
        {"流水号='十二'", "流水号", "\"十二\""},
        {"流水号=NULL", "流水号", "NULL"},
        {"流水号=-5", "流水号", "\"-5\""},
        {"流水号=0", "流水号", "\"0\""},
        {"流水号=2.5", "流水号", "\"2.5\""},
    };
    login();
    for (const Case &c : cases) {
        // Good values are restored first, because the previous case left its own damage in the
        // row.
        setStored("流水号=7,日期='2026-12-12',当前日期='2026-12-12'");
        setStored(c.assignment);
        const QByteArray before = fileBytes();
        prompter.clear();
        // A fresh state is used so that an empty ticket number proves nothing was loaded from the
        // damaged row.
        RegisterState fresh;
        ASSERT_EQ(RegisterSettings::loadAtLogin(file.db(), fresh), LoginCheck::EndProgram) << c.assignment;
        ASSERT_EQ(prompter.messages().size(), 1) << c.assignment;
        const Prompter::Message &m = prompter.messages().first();
        EXPECT_TRUE(m.text.contains(QStringLiteral("tl_lsb的") + QString::fromUtf8(c.column) + QStringLiteral("为")))
            << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QString::fromUtf8(c.value))) << m.text.toStdString();
        EXPECT_EQ(m.caption, QStringLiteral("提示"));
        EXPECT_TRUE(fresh.ticketNumber().isEmpty()) << c.assignment;
        EXPECT_EQ(fileBytes(), before) << c.assignment;
    }
    // On a new day too: the reset must not paper over the damage.
    setToday(QDate(2026, 12, 13));
    // On a new day the counter would normally be reset to 1, which would overwrite the damaged
    // value; the login must still refuse and leave the record unchanged.
    setStored("流水号='x'");
    const QString before = record();
    EXPECT_EQ(login(), LoginCheck::EndProgram);
    EXPECT_EQ(record(), before);
}

TEST_F(RegisterSettingsTest, ACounterDamagedAfterLoginStopsTheSaleInsteadOfNumberingIt)
{
    login();
    setStored("流水号='abc'");
    // A counter damaged after login makes both advancing and reading it throw, and the number
    // already shown is kept rather than replaced by a malformed one.
    EXPECT_THROW(RegisterSettings::advanceCounter(file.db(), state), DbError);
    EXPECT_THROW(RegisterSettings::storedCounter(file.db()), DbError);
    EXPECT_EQ(stored("流水号").toString(), QStringLiteral("abc"));
    EXPECT_EQ(state.ticketNumber(), QStringLiteral("202612120001"));
}

TEST_F(RegisterSettingsTest, LoginFillsTheWorkingSettings)
{
    login();
    // 备注2 holds noReceipt and 备注7 holds ticketInsert; the flags are stored as 'T' or 'F'.
    setStored("商店名称='茗岚一店',备注9='第二杯半价',备注10='欢迎光临',实时上传='T',备注2='T',备注8='LPT2',"
              "备注7='  A ',显示删除='T',备注1='10'");
    login();
    const RegisterState::Settings &s = state.settings();
    EXPECT_EQ(s.shopName, QStringLiteral("茗岚一店"));
    EXPECT_EQ(s.advert1, QStringLiteral("第二杯半价"));
    EXPECT_EQ(s.advert2, QStringLiteral("欢迎光临"));
    EXPECT_TRUE(s.realtimeUpload);
    EXPECT_TRUE(s.noReceipt);
    EXPECT_EQ(s.printerPort, QStringLiteral("LPT2"));
    // ticketInsert is trimmed at load, so "  A " becomes "A".
    EXPECT_EQ(s.ticketInsert, QStringLiteral("A"));
    EXPECT_FALSE(s.autoClear); // stored only: starts unticked and unselected
    EXPECT_TRUE(s.clearDays.isEmpty());

    setStored("备注8='COM1'");
    login();
    // A port of COM1 loads as empty, while LPT2 was kept, so only some stored port values are
    // accepted.
    EXPECT_TRUE(state.settings().printerPort.isEmpty());
}

TEST_F(RegisterSettingsTest, ShopPageSaveSetsTheCounterTo3000OnlyWhenTheDateChanges)
{
    login();
    // The shop name is saved with its surrounding spaces. The counter is left at 12 because the
    // business date did not change.
    setStored("流水号=12");
    RegisterState::Settings s = state.settings();
    s.shopName = QStringLiteral(" 茗岚 ");
    state.setSettings(s);
    ASSERT_EQ(RegisterSettings::saveShopPage(file.db(), state).result, SaveResult::Saved);
    EXPECT_EQ(stored("流水号").toInt(), 12);
    EXPECT_EQ(stored("商店名称").toString(), QStringLiteral(" 茗岚 "));

    // Moving the business date sets the counter to 3000 and stores the new date.
    s.businessDate = QDate(2026, 12, 11);
    state.setSettings(s);
    ASSERT_EQ(RegisterSettings::saveShopPage(file.db(), state).result, SaveResult::Saved);
    EXPECT_EQ(stored("流水号").toInt(), 3000);
    EXPECT_EQ(stored("当前日期").toString(), QStringLiteral("2026-12-11"));
    // The number shown for the ticket being built is not refreshed by the save.
    EXPECT_EQ(state.ticketNumber(), QStringLiteral("202612120001"));
}

TEST_F(RegisterSettingsTest, ABusinessDateLaterThanTheComputersMakesTheNextStartRefuse)
{
    login();
    RegisterState::Settings s = state.settings();
    // The saved date is later than the clock's, so the next login takes the same refusal path as a
    // clock set back.
    s.businessDate = QDate(2026, 12, 13);
    state.setSettings(s);
    RegisterSettings::saveShopPage(file.db(), state);
    RegisterState restarted;
    EXPECT_EQ(RegisterSettings::loadAtLogin(file.db(), restarted), LoginCheck::EndProgram);
}

TEST_F(RegisterSettingsTest, BasicPageSaveRules)
{
    login();
    RegisterState::Settings s = state.settings();
    s.autoClear = true;
    state.setSettings(s);
    // Automatic clearing without a number of days is refused as DaysMissing before anything is
    // written, so the column is still NULL in the new record.
    EXPECT_EQ(RegisterSettings::saveBasicPage(file.db(), state).result, SaveResult::DaysMissing);
    EXPECT_TRUE(stored("显示删除").isNull());

    s.clearDays = QStringLiteral("20");
    s.realtimeUpload = true;
    s.printerPort = QString();
    s.ticketInsert = QStringLiteral(" B2 ");
    state.setSettings(s);
    // noReceipt was never set, so it is stored as 'F'. An empty port is stored as empty text, and
    // ticketInsert is stored trimmed.
    ASSERT_EQ(RegisterSettings::saveBasicPage(file.db(), state).result, SaveResult::Saved);
    EXPECT_EQ(stored("显示删除").toString(), QStringLiteral("T"));
    EXPECT_EQ(stored("备注1").toString(), QStringLiteral("20"));
    EXPECT_EQ(stored("实时上传").toString(), QStringLiteral("T"));
    EXPECT_EQ(stored("备注2").toString(), QStringLiteral("F"));
    EXPECT_EQ(stored("备注8").toString(), QString());
    EXPECT_EQ(stored("备注7").toString(), QStringLiteral("B2"));

    s.autoClear = false;
    s.clearDays.clear();
    state.setSettings(s);
    ASSERT_EQ(RegisterSettings::saveBasicPage(file.db(), state).result, SaveResult::Saved);
    EXPECT_EQ(stored("显示删除").toString(), QStringLiteral("F"));
    EXPECT_EQ(stored("备注1").toString(), QStringLiteral("20")); // unticking keeps the stored days
}

// The receipt prints GBK on one line: what it cannot print is refused at save, named, and nothing is stored.
TEST_F(RegisterSettingsTest, TextTheReceiptCannotPrintIsRefusedAtSave)
{
    using Field = QString RegisterState::Settings::*;
    // field picks the setting to fill through a pointer to member, shopPage picks which save to
    // call, label is the expected start of the message, and named is the code point the message
    // must give.
    struct Case { Field field; bool shopPage; const char *text; const char *label; const char *named; };
    const Case cases[] = {
        {&RegisterState::Settings::shopName, true, "茗岚\xf0\x9f\x8d\xb5店", "商店名称", "U+1F375"},
        {&RegisterState::Settings::shopName, true, "茗岚\xe2\x82\xa9", "商店名称", "U+20A9"},
        {&RegisterState::Settings::advert1, true, "第二杯\t半价", "广告1", "U+0009"},
        {&RegisterState::Settings::advert2, true, "欢迎\r\n光临", "广告2", "U+000D"},
        {&RegisterState::Settings::advert2, true, "欢迎\xe2\x80\x8b光临", "广告2", "U+200B"},
        {&RegisterState::Settings::ticketInsert, false, "A\tB", "流水号添加", "U+0009"},
        {&RegisterState::Settings::ticketInsert, false, "A\nB", "流水号添加", "U+000A"},
        {&RegisterState::Settings::ticketInsert, false, "\xf0\x9f\x98\x80", "流水号添加", "U+1F600"},
    };
    login();
    const RegisterState::Settings loaded = state.settings();
    for (const Case &c : cases) {
        RegisterState::Settings s = loaded;
        s.*c.field = QString::fromUtf8(c.text);
        s.businessDate = QDate(2026, 12, 11); // would set the counter, were anything stored
        state.setSettings(s);
        const QString before = record();
        // Both pages go through the same check, so each case expects Refused from whichever page
        // owns its field.
        const auto outcome = c.shopPage ? RegisterSettings::saveShopPage(file.db(), state)
                                        : RegisterSettings::saveBasicPage(file.db(), state);
        EXPECT_EQ(outcome.result, SaveResult::Refused) << c.text;
        EXPECT_TRUE(outcome.message.startsWith(QString::fromUtf8(c.label))) << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.contains(QString::fromUtf8(c.named))) << outcome.message.toStdString();
        EXPECT_EQ(record(), before) << c.text;
    }
    RegisterState::Settings s = loaded;
    // Latin letters, a middle dot and full-width brackets are all printable, so these save; the
    // shop name keeps its spaces while ticketInsert is stored trimmed.
    s.shopName = QStringLiteral("茗岚 Tea·一店（总店）");
    s.ticketInsert = QStringLiteral(" 甲-1 ");
    state.setSettings(s);
    EXPECT_EQ(RegisterSettings::saveShopPage(file.db(), state).result, SaveResult::Saved);
    EXPECT_EQ(RegisterSettings::saveBasicPage(file.db(), state).result, SaveResult::Saved);
    EXPECT_EQ(stored("商店名称").toString(), s.shopName);
    EXPECT_EQ(stored("备注7").toString(), QStringLiteral("甲-1"));
}

TEST_F(RegisterSettingsTest, SavesReportFailuresAndNeverWriteANullDate)
{
    login();
    RegisterState::Settings s = state.settings();
    // An invalid date is refused before any write, so a NULL date never reaches the row.
    s.businessDate = QDate();
    state.setSettings(s);
    const QString before = record();
    const auto refused = RegisterSettings::saveShopPage(file.db(), state);
    EXPECT_EQ(refused.result, SaveResult::Refused);
    EXPECT_FALSE(refused.message.isEmpty());
    EXPECT_EQ(record(), before);

    s.businessDate = QDate(2026, 12, 12);
    state.setSettings(s);
    // The trigger makes every update of tl_lsb abort with its own message, so each save must
    // report Failed, with the failure prefix followed by the database's text.
    file.exec(QStringLiteral("create trigger frozen before update on tl_lsb begin select raise(abort,'记录已冻结'); end"));
    // Both pages are checked, and the record must still match its earlier form after both
    // attempts.
    for (const auto &outcome : {RegisterSettings::saveShopPage(file.db(), state),
                                RegisterSettings::saveBasicPage(file.db(), state)}) {
        EXPECT_EQ(outcome.result, SaveResult::Failed);
        EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("保存设置失败!\r\n"))) << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.contains(QStringLiteral("记录已冻结"))) << outcome.message.toStdString();
    }
    EXPECT_EQ(record(), before);
}

TEST_F(RegisterSettingsTest, SavesWithoutARecordDoNothing)
{
    // Without a row both saves return NoRecord and, unlike login, neither creates one.
    EXPECT_EQ(RegisterSettings::saveShopPage(file.db(), state).result, SaveResult::NoRecord);
    EXPECT_EQ(RegisterSettings::saveBasicPage(file.db(), state).result, SaveResult::NoRecord);
    EXPECT_EQ(file.scalar(QStringLiteral("select count(*) from tl_lsb")).toInt(), 0);
}

TEST_F(RegisterSettingsTest, AdvancingTheCounterShowsTheNextNumberWithTheRegisterDate)
{
    login();
    setStored("流水号=9999");
    // The clock has moved past midnight, but the ticket number still uses the register date set at
    // login.
    setToday(QDate(2026, 12, 13)); // past midnight: numbering keeps the login date
    RegisterSettings::advanceCounter(file.db(), state);
    EXPECT_EQ(stored("流水号").toInt(), 10000);
    // The counter is not capped at four digits: 10000 makes a 13-character number, 2026121210000.
    EXPECT_EQ(state.ticketNumber(), QStringLiteral("2026121210000"));
    EXPECT_EQ(RegisterSettings::storedCounter(file.db()), 10000);
}

} // namespace
