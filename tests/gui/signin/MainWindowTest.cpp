/*
 * Checks the main window frame as built and the sign-in flow that Till runs at start. The frame
 * tests build MainWindow and two admin groups with no database and a FixedClock installed only
 * during construction. They compare object names, captions, status-panel widths and date fields.
 * SignInFlow tests use TillFixture, whose start runs scripted sign-in steps and can count how many
 * were answered; the tests then check the prompter's messages, the status-bar panels,
 * RegisterState and the exit code.
 */
#include "app/ExitCode.h"
#include "support/SignedInTill.h"

#include "admin/CashierGroup.h"
#include "admin/SettingsGroup.h"
#include "app/Till.h"
#include "ui/MainWindow.h"
#include "store/RegisterState.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Step = LoginScript::Step;

QString panel(MainWindow &main, int index)
{
    // Returns the text of status panel index, counted from 0.
    return main.statusPanel(index)->text();
}

TEST(MainWindowFrame, NeedsNoDatabaseAndStartsAsLaidOut)
{
    FixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 0)));
    // The clock is only needed while the window is built and is cleared right after.
    Clock::setInstance(&clock);
    MainWindow main;
    Clock::setInstance(nullptr);

    EXPECT_EQ(main.windowTitle(), QStringLiteral("茗岚系统ver2.1 (自动支持触摸屏)  "));
    EXPECT_EQ(main.toolbar()->objectName(), QStringLiteral("Panel1"));
    EXPECT_EQ(main.ticketArea()->objectName(), QStringLiteral("Panel2"));
    EXPECT_EQ(main.orderArea()->objectName(), QStringLiteral("Panel3"));
    EXPECT_EQ(main.toolbar()->height(), 57);
    const std::pair<const char *, const char *> keys[] = {
        {"LbSpeedButton39", "点    单"}, {"LbSpeedButton38", "打    折"}, {"LbSpeedButton36", "重打小票"},
        {"LbSpeedButton41", " 开钱箱"},  {"LbSpeedButton37", "收银员设置"}, {"LbSpeedButton40", "系统设置"},
        {"LbSpeedButton35", "退    出"}};
    // Every toolbar key has its caption and NoFocus.
    for (const auto &[name, caption] : keys) {
        QAbstractButton *key = main.findChild<QAbstractButton *>(QString::fromUtf8(name));
        ASSERT_NE(key, nullptr) << name;
        EXPECT_EQ(key->text(), QString::fromUtf8(caption));
        EXPECT_EQ(key->focusPolicy(), Qt::NoFocus);
    }
    // Seven status panels, with these fixed widths.
    const int widths[] = {150, 80, 50, 200, 200, 50, 50};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(main.statusPanel(i)->width(), widths[i]) << i;
    EXPECT_EQ(panel(main, 0), QStringLiteral("显示器适用频率:1024X768"));
    EXPECT_EQ(panel(main, 5), QStringLiteral("班次"));
    EXPECT_EQ(main.statusBar()->objectName(), QStringLiteral("StatusBar1"));
}

// The groups need no open database to be built, and start hidden over the frame.
TEST(MainWindowFrame, GroupsNeedNoDatabaseAndStartHidden)
{
    FixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 0)));
    Clock::setInstance(&clock);
    MainWindow main;
    RegisterState state;
    // The groups get a default QSqlDatabase that was never opened. Both are parented to
    // overlayHost, so main deletes them.
    new SettingsGroup(state, QSqlDatabase(), main.overlayHost());
    new CashierGroup(state, QSqlDatabase(), main.overlayHost());
    Clock::setInstance(nullptr);
    // Each date field starts on the clock's date, taken during construction.
    for (const char *name : {"dat1", "dat2", "begdat", "enddat"})
        EXPECT_EQ(main.findChild<QDateEdit *>(QString::fromUtf8(name))->date(), QDate(2026, 5, 4)) << name;
    for (const char *name : {"GroupBox4", "GroupBox7"}) {
        auto *group = main.findChild<QGroupBox *>(QString::fromUtf8(name));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->parentWidget(), main.overlayHost());
        EXPECT_FALSE(group->isVisibleTo(&main));
    }
}

class SignInFlow : public ::testing::Test
{
protected:
    TillFixture fixture;
};

TEST_F(SignInFlow, WrongPasswordThenSuccessFillsTheStatusBar)
{
    int answered = 0;
    // The first step uses a wrong password and draws a warning; the second succeeds with shift
    // index 2, so answered counts both.
    Till &till = fixture.start({{QStringLiteral("101"), QStringLiteral("321"), 2, false},
                                {QStringLiteral("101"), QStringLiteral("123"), 2, false}},
                               &answered);
    MainWindow &main = till.mainWindow();
    EXPECT_EQ(answered, 2);
    EXPECT_FALSE(main.programEnded());
    ASSERT_GE(fixture.prompter.messages().size(), 1);
    const Prompter::Message &first = fixture.prompter.messages().first();
    EXPECT_EQ(first.text, QStringLiteral("密码错误,请重新输入!"));
    EXPECT_EQ(first.caption, QStringLiteral("警告"));
    EXPECT_EQ(first.icon, Prompter::Icon::Warning);
    EXPECT_EQ(panel(main, 1), QStringLiteral("用户:测试收银员"));
    EXPECT_EQ(panel(main, 2), QStringLiteral("101"));
    EXPECT_TRUE(panel(main, 3).startsWith(QStringLiteral("登录时间:2026年12月12日10:00:00")))
        << panel(main, 3).toStdString();
    // Shift index 2 shows 晚班 in panel 6.
    EXPECT_EQ(panel(main, 6), QStringLiteral("晚班"));
    // The dialog is gone after a successful sign-in.
    EXPECT_EQ(till.loginDialog(), nullptr);
    EXPECT_EQ(till.state().ticketNumber(), QStringLiteral("202612120001"));
    EXPECT_EQ(till.state().settings().registerCode, QStringLiteral("099"));
}

TEST_F(SignInFlow, ThreeMixedFailuresEndTheProgram)
{
    int answered = 0;
    // An empty id, a missing shift (-1) and an unknown id make three failures. These end the
    // program, so the fourth step is never answered.
    Till &till = fixture.start({{QString(), QStringLiteral("123"), 0, false},
                                {QStringLiteral("101"), QStringLiteral("123"), -1, false},
                                {QStringLiteral("777"), QStringLiteral("123"), 0, false},
                                {QStringLiteral("101"), QStringLiteral("123"), 0, false}},
                               &answered);
    EXPECT_TRUE(till.mainWindow().programEnded());
    EXPECT_EQ(answered, 3);
    EXPECT_EQ(fixture.prompter.texts(),
              (QStringList{QStringLiteral("用户名不允许为空,请重新输入!"), QStringLiteral("班次不允许为空,请重新选择!"),
                           // Once when Enter leaves the id, again when 确定 leaves it after the focus came back.
                           QStringLiteral("对不起，不存在此用户!"), QStringLiteral("对不起，不存在此用户!"),
                           QStringLiteral("对不起，不存在此用户请重新输入!")}));
    EXPECT_FALSE(till.mainWindow().isVisible());
    EXPECT_TRUE(till.state().userId().isEmpty());
    EXPECT_EQ(till.exitCode(), ExitCode::LoginRefused) << "a restart would give three more attempts";
}

TEST_F(SignInFlow, CancelEndsSilently)
{
    // Cancelling on the first step ends with no message and the normal exit code.
    Till &till = fixture.start({{QString(), QString(), 0, true}});
    EXPECT_TRUE(till.mainWindow().programEnded());
    EXPECT_TRUE(fixture.prompter.messages().isEmpty());
    EXPECT_EQ(till.exitCode(), ExitCode::Normal);
}

TEST_F(SignInFlow, PaddedIdIsRecordedAsTyped)
{
    // The id keeps its padding in the status bar and state, yet the name is still found.
    Till &till = fixture.start({{QStringLiteral(" 101  "), QStringLiteral("123"), 0, false}});
    EXPECT_FALSE(till.mainWindow().programEnded());
    EXPECT_EQ(panel(till.mainWindow(), 2), QStringLiteral(" 101  "));
    EXPECT_EQ(till.state().userId(), QStringLiteral(" 101  "));
    EXPECT_EQ(panel(till.mainWindow(), 1), QStringLiteral("用户:测试收银员"));
}

TEST_F(SignInFlow, PasswordDifferingInCaseFails)
{
    // The stored password becomes mixed case, so the lowercase attempt fails once before the exact
    // one succeeds.
    fixture.file.exec(QStringLiteral("update pos_login set usepass='Tea9' where useid='102'"));
    int answered = 0;
    Till &till = fixture.start({{QStringLiteral("102"), QStringLiteral("tea9"), 1, false},
                                {QStringLiteral("102"), QStringLiteral("Tea9"), 1, false}},
                               &answered);
    EXPECT_EQ(answered, 2);
    EXPECT_EQ(fixture.prompter.texts().first(), QStringLiteral("密码错误,请重新输入!"));
    EXPECT_EQ(till.state().userName(), QStringLiteral("王小明"));
}

TEST_F(SignInFlow, MissingRegisterFileEndsWithoutALogin)
{
    // Without the register file, one message ends the program and no sign-in step is answered.
    QFile::remove(fixture.file.path());
    int answered = 0;
    Till &till = fixture.start(testCashier(), &answered);
    EXPECT_TRUE(till.mainWindow().programEnded());
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(fixture.prompter.texts(), QStringList{QStringLiteral("对不起,当前目录下找不到tealux.mdb文件!程序不能继续!")});
}

TEST_F(SignInFlow, ActivationAfterLoginStartsNoSecondSignIn)
{
    Till &till = fixture.start(testCashier());
    MainWindow &main = till.mainWindow();
    ASSERT_FALSE(main.programEnded());
    // The window is hidden, shown, activated and given 30 ms to react, and signInRequested must
    // not fire.
    QSignalSpy again(&main, &MainWindow::signInRequested);
    main.hide();
    main.show();
    main.activateWindow();
    QTest::qWait(30);
    EXPECT_EQ(again.count(), 0);
}

TEST_F(SignInFlow, ExitClosesTheWindow)
{
    Till &till = fixture.start(testCashier());
    MainWindow &main = till.mainWindow();
    ASSERT_TRUE(main.isVisible());
    main.findChild<QAbstractButton *>(QStringLiteral("LbSpeedButton35"))->click();
    EXPECT_FALSE(main.isVisible());
}

// Saves the signed-in screen; TEALUX_SCREENSHOT_DIR names where (the docs folder for the README).
TEST_F(SignInFlow, Screenshot)
{
    Till &till = fixture.start(testCashier());
    MainWindow &main = till.mainWindow();
    // The window state is cleared so the resize takes effect and the grab is exactly 1024×768.
    main.setWindowState(Qt::WindowNoState);
    main.resize(1024, 768);
    QTest::qWait(20);
    const QImage shot = main.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(1024, 768));
    // Without the variable, images go to the test file's directory.
    const QString dir = qEnvironmentVariable("TEALUX_SCREENSHOT_DIR", fixture.file.dir());
    const QString path = QDir(dir).filePath(QStringLiteral("main-screen.png"));
    ASSERT_TRUE(shot.save(path));
    // The image is read back to confirm the file was written.
    EXPECT_TRUE(QImage(path).size() == shot.size());

    // The two overlay groups, for a look at their pages.
    main.findChild<QAbstractButton *>(QStringLiteral("LbSpeedButton40"))->click();
    EXPECT_TRUE(main.grab().save(QDir(dir).filePath(QStringLiteral("settings-group.png"))));
    // SpeedButton40 is pressed before the cashier key, and PageControl3 is switched to its second
    // tab for the grab.
    main.findChild<QAbstractButton *>(QStringLiteral("SpeedButton40"))->click();
    main.findChild<QAbstractButton *>(QStringLiteral("LbSpeedButton37"))->click();
    main.findChild<QTabWidget *>(QStringLiteral("PageControl3"))->setCurrentIndex(1);
    EXPECT_TRUE(main.grab().save(QDir(dir).filePath(QStringLiteral("cashier-group.png"))));
}

} // namespace
