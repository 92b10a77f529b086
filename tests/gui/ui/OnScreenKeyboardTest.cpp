/*
 * Checks the on-screen keyboard inside a real window. Keys type into whichever field has the
 * focus, while the keyboard itself never takes it. The two layouts hold their keys in the expected
 * order and widths.
 */
#include "ui/OnScreenKeyboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class KeyboardTest : public ::testing::Test
{
protected:
    KeyboardTest()
    {
        auto *layout = new QVBoxLayout(&window);
        first = new QLineEdit(&window);
        second = new QLineEdit(&window);
        keyboard = new OnScreenKeyboard(OnScreenKeyboard::Layout::Password, &window);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(keyboard);
        window.show();
        // The window must be active before focus can land in a field. The wait's result is
        // ignored; a failed activation shows up in the tests' own checks instead.
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window, 2000);
        first->setFocus();
    }
    void touch(const QString &caption)
    {
        // Clicks the first key whose caption matches, then processes events so the key reaches the
        // field before the next check.
        for (QPushButton *key : keyboard->findChildren<QPushButton *>())
            if (key->text() == caption) {
                QTest::mouseClick(key, Qt::LeftButton);
                QCoreApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no key " << caption.toStdString();
    }

    QWidget window;
    QLineEdit *first;
    QLineEdit *second;
    OnScreenKeyboard *keyboard;
};

TEST_F(KeyboardTest, TypesIntoTheFocusedFieldWithoutTakingTheFocus)
{
    for (const char *caption : {"T", "O", "7", "Z"})
        touch(QString::fromUtf8(caption));
    // Letter keys carry uppercase captions but type lowercase text.
    EXPECT_EQ(first->text(), QStringLiteral("to7z"));
    EXPECT_EQ(QApplication::focusWidget(), first);
    touch(QStringLiteral("<-退格键"));
    EXPECT_EQ(first->text(), QStringLiteral("to7"));
    touch(QStringLiteral("TAB"));
    EXPECT_EQ(QApplication::focusWidget(), second);
    touch(QStringLiteral("0"));
    // Enter after 0 leaves the text unchanged, and the first field keeps what was typed before
    // TAB.
    touch(QStringLiteral("回车"));
    EXPECT_EQ(second->text(), QStringLiteral("0"));
    EXPECT_EQ(first->text(), QStringLiteral("to7"));
}

TEST(KeyboardLayout, KeysInRowsOfTen)
{
    const auto login = OnScreenKeyboard::keys(OnScreenKeyboard::Layout::Login);
    const auto password = OnScreenKeyboard::keys(OnScreenKeyboard::Layout::Password);
    ASSERT_EQ(login.size(), 38);
    ASSERT_EQ(password.size(), 39);
    QString captions;
    for (int i = 0; i < 36; ++i)
        captions += login[i].caption;
    EXPECT_EQ(captions, QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_EQ(login[36].caption + login[37].caption, QStringLiteral("退格回车"));
    EXPECT_EQ(password[36].caption + password[37].caption + password[38].caption, QStringLiteral("<-退格键TAB回车"));
    // Digits fill positions 0 to 9 and A starts at 10, so O, the fifteenth letter, sits at 10 + 14
    // = 24.
    EXPECT_EQ(password[24].caption, QStringLiteral("O"));
    EXPECT_EQ(password[24].key, int(Qt::Key_O));
    int cells = 0;
    for (const auto &key : password)
        cells += key.span;
    // The spans of all the keys add up to whole rows of ten cells.
    EXPECT_EQ(cells % 10, 0);
}

} // namespace
