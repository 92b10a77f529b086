/*
 * Exercises LoginDialog against a TestDatabase through its on-screen keyboard, the Enter and arrow
 * keys, and the id lookup that fills the read-only name field. The fixture shows and activates the
 * dialog so focus starts in Edit1. Tests either type with touch, which clicks a key button and
 * then processes events, or send keys to the focused widget with QTest. ScriptedPrompter records
 * the messages the dialog raises, so tests check their text, caption and icon. entry is read
 * directly to show the fields come back as typed.
 */
#include "signin/LoginDialog.h"

#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class LoginDialogTest : public ::testing::Test
{
protected:
    // dialog is declared after file, so the database exists before the dialog is built on it.
    LoginDialogTest() : dialog(file.db())
    {
        // The activation wait lasts up to 2 s and its result is dropped, so focus-dependent checks
        // in the tests report any failure themselves.
        dialog.show();
        dialog.activateWindow();
        (void)QTest::qWaitForWindowActive(&dialog, 2000);
    }

    QString connectionName() { return file.db().connectionName(); }
    template <typename T> T *field(const char *name) { return dialog.findChild<T *>(QString::fromUtf8(name)); }
    QWidget *focused() { return QApplication::focusWidget(); }
    void touch(const char *keyName)
    {
        field<QPushButton>(keyName)->click();
        QCoreApplication::processEvents(); // the key press is posted to the focused field
    }

    TestDatabase file;
    ScriptedPrompter prompter;
    LoginDialog dialog;
};

TEST_F(LoginDialogTest, FieldsAndKeyboardAsLaidOut)
{
    EXPECT_EQ(field<QLineEdit>("Edit2")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(field<QLineEdit>("Edit3")->isReadOnly());
    auto *shift = field<QComboBox>("btcomb");
    ASSERT_EQ(shift->count(), 3);
    EXPECT_EQ(shift->itemText(0) + shift->itemText(1) + shift->itemText(2), QStringLiteral("早班中班晚班"));
    // No shift is chosen at start.
    EXPECT_EQ(shift->currentIndex(), -1);
    EXPECT_FALSE(shift->isEditable());
    EXPECT_EQ(field<QPushButton>("LbButton1")->text(), QStringLiteral("确定"));
    EXPECT_EQ(field<QPushButton>("LbButton2")->text(), QStringLiteral("取消"));
    EXPECT_EQ(field<QPushButton>("keyBackspace")->text(), QStringLiteral("退格"));
    EXPECT_EQ(field<QPushButton>("keyEnter")->text(), QStringLiteral("回车"));
    EXPECT_EQ(field<QPushButton>("keyTab"), nullptr);
    const QString hint = field<QLabel>("hintLabel")->text();
    EXPECT_TRUE(hint.contains(QStringLiteral("101")) && hint.contains(QStringLiteral("123")));
    EXPECT_TRUE(hint.contains(QStringLiteral("单机版")));
    // Every on-screen key takes NoFocus, so touching one leaves focus in the field being typed
    // into.
    for (QPushButton *key : dialog.findChildren<QPushButton *>()) {
        if (key->objectName().startsWith(QStringLiteral("key"))) {
            EXPECT_EQ(key->focusPolicy(), Qt::NoFocus) << key->objectName().toStdString();
        }
    }
    if (qEnvironmentVariableIsSet("TEALUX_SCREENSHOT_DIR")) {
        EXPECT_TRUE(dialog.grab().save(qEnvironmentVariable("TEALUX_SCREENSHOT_DIR") + QStringLiteral("/login.png")));
    }
}

TEST_F(LoginDialogTest, KeyboardTypesIntoTheFocusedFieldAndEnterMovesOn)
{
    ASSERT_EQ(focused(), field<QLineEdit>("Edit1"));
    touch("key1");
    touch("key0");
    touch("key2");
    // The keys 1, 0, 2, backspace and 1 leave 101.
    touch("keyBackspace");
    touch("key1");
    EXPECT_EQ(field<QLineEdit>("Edit1")->text(), QStringLiteral("101"));
    touch("keyEnter");
    EXPECT_EQ(focused(), field<QLineEdit>("Edit2"));
    // Enter on the id looks the user up and fills the read-only Edit3 with the name.
    EXPECT_EQ(field<QLineEdit>("Edit3")->text(), QStringLiteral("测试收银员"));
    touch("keyA");
    touch("key3");
    EXPECT_EQ(field<QLineEdit>("Edit2")->text(), QStringLiteral("a3")); // letters as with Caps Lock off
    EXPECT_EQ(field<QLineEdit>("Edit1")->text(), QStringLiteral("101"));
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(LoginDialogTest, EnterAndArrowsWalkTheFocusOrderSkippingTheName)
{
    // Return moves through the fields, skips the read-only Edit3 and wraps from LbButton2 to
    // Edit1. Return on LbButton1 only moves focus, since accepted stays at 0.
    const QStringList forward{QStringLiteral("Edit2"), QStringLiteral("btcomb"), QStringLiteral("LbButton1"),
                              QStringLiteral("LbButton2"), QStringLiteral("Edit1")};
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    for (const QString &next : forward) {
        QTest::keyClick(focused(), Qt::Key_Return);
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(focused()->objectName(), next);
    }
    // Down goes from Edit1 to Edit2, and Down then Up returns to Edit2. Two Ups from Edit2 pass
    // Edit1 and wrap round to LbButton2.
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("Edit2"));
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Up);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("Edit2"));
    QTest::keyClick(focused(), Qt::Key_Up);
    QTest::keyClick(focused(), Qt::Key_Up);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("LbButton2"));
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_EQ(field<QComboBox>("btcomb")->currentIndex(), -1);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(LoginDialogTest, UnknownIdKeepsThePreviousNameAndTakesTheFocusBack)
{
    auto *id = field<QLineEdit>("Edit1");
    // Spaces around a known id still find the user.
    id->setText(QStringLiteral("  102 "));
    QTest::keyClick(id, Qt::Key_Return);
    EXPECT_EQ(field<QLineEdit>("Edit3")->text(), QStringLiteral("王小明"));
    EXPECT_TRUE(prompter.messages().isEmpty());

    // Focus is put back on the id so the later check shows that a failed lookup returns it there.
    dialog.activateWindow();
    id->setFocus();
    // An id with an apostrophe gets the ordinary not-found message, and the name from the previous
    // lookup stays.
    id->setText(QStringLiteral("9'9"));
    QTest::keyClick(id, Qt::Key_Return);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().first().text, QStringLiteral("对不起，不存在此用户!"));
    EXPECT_EQ(prompter.messages().first().caption, QStringLiteral("提示"));
    EXPECT_EQ(prompter.messages().first().icon, Prompter::Icon::Information);
    EXPECT_EQ(dialog.focusWidget(), id);
    EXPECT_EQ(field<QLineEdit>("Edit3")->text(), QStringLiteral("王小明"));

    // An empty id is not looked up.
    id->setText(QStringLiteral("   "));
    QTest::keyClick(id, Qt::Key_Return);
    EXPECT_EQ(prompter.messages().size(), 1);
}

TEST_F(LoginDialogTest, PasswordShowsAStarForEachCharacter)
{
    auto *password = field<QLineEdit>("Edit2");
    // The trailing space counts as well: three characters, three stars.
    password->setText(QStringLiteral("a1 "));
    EXPECT_EQ(password->displayText(), QStringLiteral("***"));
}

TEST_F(LoginDialogTest, EscapeCancels)
{
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QTest::keyClick(field<QLineEdit>("Edit2"), Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(LoginDialogTest, EntryReadsTheFieldsAsTyped)
{
    // entry returns both texts untrimmed, and the shift as the selected item's text.
    field<QLineEdit>("Edit1")->setText(QStringLiteral(" 101 "));
    field<QLineEdit>("Edit2")->setText(QStringLiteral(" 12 "));
    field<QComboBox>("btcomb")->setCurrentIndex(1);
    const SignIn::Entry e = dialog.entry();
    EXPECT_EQ(e.userId, QStringLiteral(" 101 "));
    EXPECT_EQ(e.password, QStringLiteral(" 12 "));
    EXPECT_EQ(e.shift, QStringLiteral("中班"));
}

} // namespace
