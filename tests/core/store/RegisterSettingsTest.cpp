#include "store/Clock.h"
#include "store/RegisterSettings.h"
#include "store/RegisterState.h"

#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using LoginCheck = RegisterSettings::LoginCheck;
using SaveResult = RegisterSettings::SaveResult;

class RegisterSettingsTest : public ::testing::Test
{
protected:
    void TearDown() override { Clock::setInstance(nullptr); }

    void setToday(const QDate &day) { m_clock.set(QDateTime(day, QTime(9, 30))); }
    QVariant stored(const char *column) const
    {
        return file.scalar(QStringLiteral("select ") + QString::fromUtf8(column) + QStringLiteral(" from tl_lsb"));
    }
    void setStored(const char *assignments) const
    {
        file.exec(QStringLiteral("update tl_lsb set ") + QString::fromUtf8(assignments));
    }
    LoginCheck login() { return RegisterSettings::loadAtLogin(file.db(), state); }

    FixedClock m_clock{QDateTime(QDate(2026, 12, 12), QTime(9, 30))};
    int installed = (Clock::setInstance(&m_clock), 0);
    TestDatabase file;
    ScriptedPrompter prompter;
    RegisterState state;
};

TEST_F(RegisterSettingsTest, FirstLoginCreatesTheRecordWithItsNotice)
{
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
    EXPECT_EQ(state.ticketNumber(), QStringLiteral("202612120001"));
    EXPECT_EQ(state.settings().registerCode, QStringLiteral("099"));
    EXPECT_FALSE(state.settings().realtimeUpload);
    EXPECT_EQ(state.registerDate(), QDate(2026, 12, 12));
}

TEST_F(RegisterSettingsTest, SameDayGoesOnAndANewDayRestartsTheCounter)
{
    login();
    setStored("流水号=7");
    prompter.clear();
    ASSERT_EQ(login(), LoginCheck::Ready);
    EXPECT_TRUE(prompter.texts().isEmpty());
    EXPECT_EQ(state.ticketNumber(), QStringLiteral("202612120007"));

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
    setStored("当前日期='2026-12-20',流水号=5");
    prompter.clear();
    ASSERT_EQ(login(), LoginCheck::EndProgram);
    const QLocale locale = QLocale::system();
    ASSERT_EQ(prompter.messages().size(), 1);
    const Prompter::Message &m = prompter.messages().first();
    EXPECT_EQ(m.text, QStringLiteral("收银系统日期为:") + locale.toString(QDate(2026, 12, 20), QLocale::ShortFormat)
                          + QStringLiteral("     电脑日期") + locale.toString(QDate(2026, 12, 12), QLocale::ShortFormat)
                          + QStringLiteral("   小于收银系统日期,请修改后重新进入!"));
    EXPECT_EQ(m.caption, QStringLiteral("提示"));
    EXPECT_EQ(m.icon, Prompter::Icon::None);
    EXPECT_EQ(stored("流水号").toInt(), 5);
    EXPECT_EQ(stored("当前日期").toString(), QStringLiteral("2026-12-20"));
}

TEST_F(RegisterSettingsTest, LoginFillsTheWorkingSettings)
{
    login();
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
    EXPECT_EQ(s.ticketInsert, QStringLiteral("A"));
    EXPECT_FALSE(s.autoClear); // stored only: starts unticked and unselected
    EXPECT_TRUE(s.clearDays.isEmpty());

    setStored("备注8='COM1'");
    login();
    EXPECT_TRUE(state.settings().printerPort.isEmpty());
}

TEST_F(RegisterSettingsTest, ShopPageSaveSetsTheCounterTo3000OnlyWhenTheDateChanges)
{
    login();
    setStored("流水号=12");
    RegisterState::Settings s = state.settings();
    s.shopName = QStringLiteral(" 茗岚 ");
    state.setSettings(s);
    ASSERT_EQ(RegisterSettings::saveShopPage(file.db(), state), SaveResult::Saved);
    EXPECT_EQ(stored("流水号").toInt(), 12);
    EXPECT_EQ(stored("商店名称").toString(), QStringLiteral(" 茗岚 "));

    s.businessDate = QDate(2026, 12, 11);
    state.setSettings(s);
    ASSERT_EQ(RegisterSettings::saveShopPage(file.db(), state), SaveResult::Saved);
    EXPECT_EQ(stored("流水号").toInt(), 3000);
    EXPECT_EQ(stored("当前日期").toString(), QStringLiteral("2026-12-11"));
    // The number shown for the ticket being built is not refreshed by the save.
    EXPECT_EQ(state.ticketNumber(), QStringLiteral("202612120001"));
}

TEST_F(RegisterSettingsTest, ABusinessDateLaterThanTheComputersMakesTheNextStartRefuse)
{
    login();
    RegisterState::Settings s = state.settings();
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
    EXPECT_EQ(RegisterSettings::saveBasicPage(file.db(), state), SaveResult::DaysMissing);
    EXPECT_TRUE(stored("显示删除").isNull());

    s.clearDays = QStringLiteral("20");
    s.realtimeUpload = true;
    s.printerPort = QString();
    s.ticketInsert = QStringLiteral(" B2 ");
    state.setSettings(s);
    ASSERT_EQ(RegisterSettings::saveBasicPage(file.db(), state), SaveResult::Saved);
    EXPECT_EQ(stored("显示删除").toString(), QStringLiteral("T"));
    EXPECT_EQ(stored("备注1").toString(), QStringLiteral("20"));
    EXPECT_EQ(stored("实时上传").toString(), QStringLiteral("T"));
    EXPECT_EQ(stored("备注2").toString(), QStringLiteral("F"));
    EXPECT_EQ(stored("备注8").toString(), QString());
    EXPECT_EQ(stored("备注7").toString(), QStringLiteral("B2"));

    s.autoClear = false;
    s.clearDays.clear();
    state.setSettings(s);
    ASSERT_EQ(RegisterSettings::saveBasicPage(file.db(), state), SaveResult::Saved);
    EXPECT_EQ(stored("显示删除").toString(), QStringLiteral("F"));
    EXPECT_EQ(stored("备注1").toString(), QStringLiteral("20")); // unticking keeps the stored days
}

TEST_F(RegisterSettingsTest, SavesWithoutARecordDoNothing)
{
    EXPECT_EQ(RegisterSettings::saveShopPage(file.db(), state), SaveResult::NoRecord);
    EXPECT_EQ(RegisterSettings::saveBasicPage(file.db(), state), SaveResult::NoRecord);
    EXPECT_EQ(file.scalar(QStringLiteral("select count(*) from tl_lsb")).toInt(), 0);
}

TEST_F(RegisterSettingsTest, AdvancingTheCounterShowsTheNextNumberWithTheRegisterDate)
{
    login();
    setStored("流水号=9999");
    setToday(QDate(2026, 12, 13)); // past midnight: numbering keeps the login date
    RegisterSettings::advanceCounter(file.db(), state);
    EXPECT_EQ(stored("流水号").toInt(), 10000);
    EXPECT_EQ(state.ticketNumber(), QStringLiteral("2026121210000"));
    EXPECT_EQ(RegisterSettings::storedCounter(file.db()), 10000);
}

} // namespace
