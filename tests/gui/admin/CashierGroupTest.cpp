/*
 * Drives the cashier group box of a signed-in till through widgets found by object name: opening
 * it, its two pages, the receivables print and changing the signed-in user's password. Each test
 * starts the fixture with testCashier(), opens the group through the toolbar key, then checks
 * prompts recorded by fixture.prompter, widget state and rows read back from pos_login. All
 * helpers share the one TillFixture, so open() only works after start(), and prompter texts pile
 * up within a test until cleared.
 */
#include "support/SignedInTill.h"

#include "ui/MainWindow.h"
#include "app/Till.h"
#include "store/RegisterState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

class CashierGroupTest : public ::testing::Test
{
protected:
    // Clearing after the click means later checks see only prompts raised once the group is open.
    void open()
    {
        fixture.window().findChild<QAbstractButton *>(QStringLiteral("LbSpeedButton37"))->click();
        fixture.prompter.clear();
    }
    // EXPECT rather than ASSERT lets the test go on after a missing name, which is reported with
    // the name; callers dereference the result straight away, so they rely on the name existing.
    template <typename T> T *field(const char *name)
    {
        T *w = fixture.window().findChild<T *>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Fills the old, new and repeated fields, then presses SpeedButton63, the key these tests use
    // to submit; the outcome is read afterwards from the prompter and from pos_login.
    void enter(const QString &old, const QString &fresh, const QString &repeated)
    {
        field<QLineEdit>("oldpas1")->setText(old);
        field<QLineEdit>("newpas1")->setText(fresh);
        field<QLineEdit>("newpas2")->setText(repeated);
        field<QAbstractButton>("SpeedButton63")->click();
    }
    // Reads usepass for one useid straight from the fixture's file rather than through the till,
    // so the test sees what was really stored.
    QString storedPassword(const char *user)
    {
        return fixture.file
            .scalar(QStringLiteral("select usepass from pos_login where useid='") + QString::fromUtf8(user)
                    + QStringLiteral("'"))
            .toString();
    }

    TillFixture fixture;
};

TEST_F(CashierGroupTest, OpensOnTheReceivablesPageAndLeavesTheScreenUsable)
{
    fixture.start(testCashier());
    MainWindow &main = fixture.window();
    open();
    auto *group = field<QGroupBox>("GroupBox7");
    auto *pages = group->findChild<QTabWidget *>();
    EXPECT_TRUE(group->isVisible());
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("应收款打印"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("密码修改"));
    EXPECT_TRUE(main.toolbar()->isEnabled());
    EXPECT_TRUE(main.orderArea()->isEnabled());
    // The report range defaults to the business day, from 8:00 to 23:00.
    EXPECT_EQ(field<QDateEdit>("begdat")->date(), QDate(2026, 12, 12));
    EXPECT_EQ(field<QTimeEdit>("tim1")->time(), QTime(8, 0));
    EXPECT_EQ(field<QTimeEdit>("tim2")->time(), QTime(23, 0));
    EXPECT_EQ(field<QAbstractButton>("SpeedButton62")->text(), QStringLiteral("打印"));
    field<QAbstractButton>("SpeedButton62")->click(); // no printer port chosen yet
    EXPECT_EQ(fixture.prompter.texts(), QStringList{QStringLiteral("请在系统设置中选择有效的打印端口")});
    // SpeedButton65 and SpeedButton64 both hide the group; the test uses one before switching
    // pages and the other after.
    field<QAbstractButton>("SpeedButton65")->click();
    EXPECT_FALSE(group->isVisible());

    // Later showings keep the page last chosen.
    open();
    pages->setCurrentIndex(1);
    field<QAbstractButton>("SpeedButton64")->click();
    EXPECT_FALSE(group->isVisible());
    open();
    EXPECT_EQ(pages->currentIndex(), 1);
}

TEST_F(CashierGroupTest, PasswordChangeOutcomes)
{
    fixture.start(testCashier());
    open();
    field<QTabWidget>("PageControl3")->setCurrentIndex(1);
    fixture.window().activateWindow();
    (void)QTest::qWaitForWindowActive(&fixture.window(), 1000);

    // The comparison is case-sensitive: abc against abC is refused, and focus goes to the first
    // new field.
    enter(QStringLiteral("123"), QStringLiteral("abc"), QStringLiteral("abC"));
    EXPECT_EQ(fixture.prompter.texts().last(), QStringLiteral("两次输入的密码不一致,请重新输入"));
    EXPECT_EQ(fixture.window().focusWidget(), field<QLineEdit>("newpas1"));
    EXPECT_EQ(field<QLineEdit>("newpas2")->text(), QStringLiteral("abC")); // nothing cleared

    // Matching new entries with a wrong old one are refused: user 101 keeps 123 and focus returns
    // to the old field.
    enter(QStringLiteral("999"), QStringLiteral("abc"), QStringLiteral("abc"));
    EXPECT_EQ(fixture.prompter.texts().last(), QStringLiteral("原密码不对,请重新输入!"));
    EXPECT_EQ(fixture.window().focusWidget(), field<QLineEdit>("oldpas1"));
    EXPECT_EQ(storedPassword("101"), QStringLiteral("123"));

    // Spaces around all three entries are trimmed before comparing and storing, so " abc" and "abc
    // " match and abc is stored; on success the group hides and all three fields are emptied.
    enter(QStringLiteral(" 123 "), QStringLiteral(" abc"), QStringLiteral("abc "));
    EXPECT_EQ(fixture.prompter.texts().last(), QStringLiteral("密码修改成功!"));
    EXPECT_EQ(storedPassword("101"), QStringLiteral("abc"));
    EXPECT_FALSE(field<QGroupBox>("GroupBox7")->isVisible());
    for (const char *name : {"oldpas1", "newpas1", "newpas2"})
        EXPECT_TRUE(field<QLineEdit>(name)->text().isEmpty()) << name;
    // Only the signed-in user's row changes; user 102 keeps 456.
    EXPECT_EQ(storedPassword("102"), QStringLiteral("456"));
}

TEST_F(CashierGroupTest, EmptyPasswordThenLoginWithAnEmptyPassword)
{
    fixture.start(testCashier());
    open();
    // Two empty new entries count as a matching pair, so the stored password becomes empty.
    enter(QStringLiteral("123"), QString(), QString());
    EXPECT_EQ(fixture.prompter.texts().last(), QStringLiteral("密码修改成功!"));

    int answered = 0;
    // The restart supplies one scripted login for 101 with an empty password; answered must come
    // back as 1, so the empty password signs in at the first attempt.
    Till &till = fixture.start({{QStringLiteral("101"), QString(), 0, false}}, &answered);
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(till.mainWindow().programEnded());
    EXPECT_EQ(till.state().userId(), QStringLiteral("101"));
}

TEST_F(CashierGroupTest, PageKeyboardTypesAndTabMovesOn)
{
    fixture.start(testCashier());
    open();
    field<QTabWidget>("PageControl3")->setCurrentIndex(1);
    fixture.window().activateWindow();
    (void)QTest::qWaitForWindowActive(&fixture.window(), 1000);
    field<QLineEdit>("oldpas1")->setFocus();
    auto *keyboard = field<QGroupBox>("GroupBox7");
    // Each on-page key types into the focused field and keyTab moves focus on, so key1 to key3
    // fill oldpas1 and the two O, K runs fill newpas1 and newpas2; processEvents between clicks
    // lets the focus change settle before the next key.
    for (const char *key : {"key1", "key2", "key3", "keyTab", "keyO", "keyK", "keyTab", "keyO", "keyK"}) {
        keyboard->findChild<QPushButton *>(QString::fromUtf8(key))->click();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(field<QLineEdit>("oldpas1")->text(), QStringLiteral("123"));
    EXPECT_EQ(field<QLineEdit>("newpas1")->text(), QStringLiteral("ok"));
    EXPECT_EQ(field<QLineEdit>("newpas2")->text(), QStringLiteral("ok"));
    // The old field shows its text while both new fields echo one asterisk per character: "ok"
    // shows as "**".
    EXPECT_EQ(field<QLineEdit>("oldpas1")->displayText(), QStringLiteral("123"));
    EXPECT_EQ(field<QLineEdit>("newpas1")->displayText(), QStringLiteral("**"));
    EXPECT_EQ(field<QLineEdit>("newpas2")->displayText(), QStringLiteral("**"));
    // The stored value is the lower-case "ok", so the letter keys type lower case.
    field<QAbstractButton>("SpeedButton63")->click();
    EXPECT_EQ(storedPassword("101"), QStringLiteral("ok"));
}

} // namespace
