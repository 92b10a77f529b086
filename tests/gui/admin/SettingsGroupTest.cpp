/*
 * Exercises the system settings group box of a signed-in till: opening and closing it, the
 * back-office buttons while offline, edits that reach RegisterState as they are made, the two save
 * buttons that write to tl_lsb, and how a saved business date moves the ticket counter and affects
 * the next start. Widgets are found by object name on the shared TillFixture, and columns are read
 * straight from tl_lsb, so checks see the stored row and not the till's copy. Tests that call
 * fixture.start twice read the second start's window and state.
 */
#include "app/ExitCode.h"
#include "support/SignedInTill.h"

#include "ui/MainWindow.h"
#include "app/Till.h"
#include "store/RegisterState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SettingsGroupTest : public ::testing::Test
{
protected:
    // Finds a main-window child by object name; a missing one is reported by name and null is
    // still returned.
    template <typename T> T *field(const char *name)
    {
        T *w = fixture.window().findChild<T *>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void press(const char *name) { field<QAbstractButton>(name)->click(); }
    // With no where clause the value comes from the first row the query returns; the tests treat
    // tl_lsb as a single settings row.
    QVariant stored(const char *column)
    {
        return fixture.file.scalar(QStringLiteral("select ") + QString::fromUtf8(column) + QStringLiteral(" from tl_lsb"));
    }

    TillFixture fixture;
};

TEST_F(SettingsGroupTest, OpenDisablesToolbarAndOrderAreaUntilClosed)
{
    fixture.start(testCashier());
    MainWindow &main = fixture.window();
    main.findChild<QAbstractButton *>(QStringLiteral("LbSpeedButton40"))->click();
    auto *group = field<QGroupBox>("GroupBox4");
    EXPECT_TRUE(group->isVisible());
    EXPECT_EQ(group->title(), QStringLiteral("系统设置"));
    // While the group is open, the toolbar and order area are disabled but the ticket area and the
    // group stay enabled, so only the settings can be used.
    EXPECT_FALSE(main.toolbar()->isEnabled());
    EXPECT_FALSE(main.orderArea()->isEnabled());
    EXPECT_TRUE(main.ticketArea()->isEnabled());
    EXPECT_TRUE(group->isEnabled());
    EXPECT_EQ(field<QLabel>("ztlab")->text(), QStringLiteral("本地"));

    // Offline, the exchanges with the back office stop at the gate; the network check says nothing.
    const QString gate = QStringLiteral("请先进行连接服务器,当前状态没有联网");
    // Each of the four exchange buttons is visible yet stops with the same not-connected prompt;
    // clearing before every press makes last() belong to that press.
    for (const char *name : {"SpeedButton59", "SpeedButton60", "SpeedButton41", "SpeedButton11"}) {
        EXPECT_TRUE(field<QAbstractButton>(name)->isVisible()) << name;
        fixture.prompter.clear();
        press(name);
        EXPECT_EQ(fixture.prompter.texts().last(), gate) << name;
    }
    fixture.prompter.clear();
    // SpeedButton57 raises no prompt while offline and leaves ztlab at 本地.
    press("SpeedButton57");
    EXPECT_TRUE(fixture.prompter.texts().isEmpty());
    EXPECT_EQ(field<QLabel>("ztlab")->text(), QStringLiteral("本地"));
    // SpeedButton40 closes the group and re-enables what opening it disabled.
    press("SpeedButton40");
    EXPECT_FALSE(group->isVisible());
    EXPECT_TRUE(main.toolbar()->isEnabled());
    EXPECT_TRUE(main.orderArea()->isEnabled());
}

TEST_F(SettingsGroupTest, EditsApplyAtOnceAndSavedOnesSurviveARestart)
{
    fixture.start(testCashier());
    RegisterState &state = fixture.till().state();
    fixture.window().findChild<QAbstractButton *>(QStringLiteral("LbSpeedButton40"))->click();
    fixture.prompter.clear();

    // poscode1 shows the stored register code and cannot be edited here.
    EXPECT_EQ(field<QLineEdit>("poscode1")->text(), QStringLiteral("099"));
    EXPECT_TRUE(field<QLineEdit>("poscode1")->isReadOnly());
    EXPECT_EQ(field<QDateEdit>("posdat2")->date(), QDate(2026, 12, 12));

    // Each keystroke reaches RegisterState before any save, so shopName already reads Tea.
    QTest::keyClicks(field<QLineEdit>("yname1"), QStringLiteral("Tea"));
    EXPECT_EQ(state.settings().shopName, QStringLiteral("Tea"));
    QTest::keyClicks(field<QLineEdit>("yname2"), QStringLiteral("ad one"));
    field<QDateEdit>("posdat2")->setDate(QDate(2026, 12, 1));
    EXPECT_EQ(state.settings().businessDate, QDate(2026, 12, 1));
    // SpeedButton43 saves the upper fields with a single message box, captioned and without an
    // icon; because the business date moved earlier than the stored day, the counter becomes 3000.
    press("SpeedButton43");
    ASSERT_EQ(fixture.prompter.messages().size(), 1);
    EXPECT_EQ(fixture.prompter.messages().first().text, QStringLiteral("信息修改完成"));
    EXPECT_EQ(fixture.prompter.messages().first().caption, QStringLiteral("提示"));
    EXPECT_EQ(fixture.prompter.messages().first().icon, Prompter::Icon::None);
    EXPECT_EQ(stored("流水号").toInt(), 3000);
    EXPECT_EQ(stored("当前日期").toString().left(10), QStringLiteral("2026-12-01"));

    // Index 2 of prncomb is LPT3, and the setting changes on selection without a save.
    field<QComboBox>("prncomb")->setCurrentIndex(2);
    EXPECT_EQ(state.settings().printerPort, QStringLiteral("LPT3"));
    // Typed with surrounding spaces, the text is stored in 备注7 as A1, so the save trims it.
    QTest::keyClicks(field<QLineEdit>("lshedit"), QStringLiteral(" A1 "));
    field<QCheckBox>("CheckBox1")->setChecked(true);
    EXPECT_TRUE(state.settings().realtimeUpload);
    field<QCheckBox>("CheckBox3")->setChecked(true);
    fixture.prompter.clear();
    // SpeedButton56 refuses while tscomb1 holds no value: one prompt, focus moves to tscomb1, and
    // nothing is written, as 备注8 still differs from LPT3.
    press("SpeedButton56");
    EXPECT_EQ(fixture.prompter.texts(), QStringList{QStringLiteral("请选择有效的删除日期范围")});
    EXPECT_EQ(fixture.window().focusWidget(), field<QComboBox>("tscomb1"));
    EXPECT_NE(stored("备注8").toString(), QStringLiteral("LPT3"));

    // Once tscomb1 holds 10, the same save writes 备注8, 备注7, 实时上传, 显示删除 and 备注1, with checked boxes
    // stored as T.
    field<QComboBox>("tscomb1")->setCurrentText(QStringLiteral("10"));
    press("SpeedButton56");
    EXPECT_EQ(fixture.prompter.texts().last(), QStringLiteral("信息修改完成"));
    EXPECT_EQ(stored("备注8").toString(), QStringLiteral("LPT3"));
    EXPECT_EQ(stored("备注7").toString(), QStringLiteral("A1"));
    EXPECT_EQ(stored("实时上传").toString(), QStringLiteral("T"));
    EXPECT_EQ(stored("显示删除").toString(), QStringLiteral("T"));
    EXPECT_EQ(stored("备注1").toString(), QStringLiteral("10"));

    // An unsaved change is lost at the next start.
    QTest::keyClicks(field<QLineEdit>("yname3"), QStringLiteral("lost"));

    // The second start reloads from the file: the saved fields come back, and yname3, typed but
    // never saved, comes back empty.
    fixture.start(testCashier());
    const RegisterState::Settings &s = fixture.till().state().settings();
    EXPECT_EQ(s.shopName, QStringLiteral("Tea"));
    EXPECT_EQ(field<QLineEdit>("yname1")->text(), QStringLiteral("Tea"));
    EXPECT_EQ(field<QLineEdit>("yname2")->text(), QStringLiteral("ad one"));
    EXPECT_EQ(field<QLineEdit>("yname3")->text(), QString());
    EXPECT_EQ(field<QDateEdit>("posdat2")->date(), QDate(2026, 12, 1));
    EXPECT_EQ(field<QComboBox>("prncomb")->currentText(), QStringLiteral("LPT3"));
    EXPECT_EQ(field<QLineEdit>("lshedit")->text(), QStringLiteral("A1"));
    EXPECT_TRUE(field<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(field<QCheckBox>("CheckBox3")->isChecked());
    EXPECT_EQ(field<QComboBox>("tscomb1")->currentIndex(), -1);
    // Same day: the counter set by the date change goes on.
    EXPECT_EQ(fixture.till().state().ticketNumber(), QStringLiteral("202612123000"));
}

TEST_F(SettingsGroupTest, ChangedBusinessDateNeverMovesTheCounterBack)
{
    // One run each: the counter written into tl_lsb, the business date picked, and the counter
    // expected after saving.
    struct Case
    {
        int counter;
        QDate date;
        int expected;
    };
    const QDate today(2026, 12, 12);
    // Moving to an earlier day raises a counter below 3000 to 3000 (12 and 2999 both give 3000)
    // and leaves 3005 as it is; keeping today's date leaves the counter untouched.
    const Case cases[] = {
        {12, today, 12},
        {12, QDate(2026, 12, 10), 3000},
        {2999, QDate(2026, 12, 11), 3000},
        // A second date change on one day would hand out 3001 again.
        {3005, QDate(2026, 12, 10), 3005},
        {3005, today, 3005},
    };
    fixture.start(testCashier());
    fixture.window().findChild<QAbstractButton *>(QStringLiteral("LbSpeedButton40"))->click();
    for (const Case &c : cases) {
        // Both columns are reset before every case so the runs do not feed into one another; the
        // stored day is the same as today each time.
        fixture.file.exec(QStringLiteral("update tl_lsb set 流水号=%1,当前日期='2026-12-12'").arg(c.counter));
        field<QDateEdit>("posdat2")->setDate(c.date);
        press("SpeedButton43");
        EXPECT_EQ(stored("流水号").toInt(), c.expected) << c.counter << " " << c.date.toString().toStdString();
    }
}

TEST_F(SettingsGroupTest, BusinessDateLaterThanTodayRefusesTheNextStart)
{
    fixture.start(testCashier());
    fixture.window().findChild<QAbstractButton *>(QStringLiteral("LbSpeedButton40"))->click();
    // A business date one day after today is accepted and saved here; the refusal only comes at
    // the next start.
    field<QDateEdit>("posdat2")->setDate(QDate(2026, 12, 13));
    press("SpeedButton43");
    fixture.prompter.clear();

    // The restart ends the program with exactly one prompt stating the till's date and sets the
    // exit code to ClockSetBack.
    Till &till = fixture.start(testCashier());
    EXPECT_TRUE(till.mainWindow().programEnded());
    ASSERT_EQ(fixture.prompter.texts().size(), 1);
    EXPECT_TRUE(fixture.prompter.texts().first().startsWith(QStringLiteral("收银系统日期为:")));
    EXPECT_EQ(till.exitCode(), ExitCode::ClockSetBack) << "a refusal the service manager must not restart";
}

} // namespace
