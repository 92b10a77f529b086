/*
 * Starts a whole till for a test and signs in through its real login dialog. LoginScript watches
 * for the dialog on a timer and fills it from a list of steps, one step per showing. TillFixture
 * owns the till, the clock and the working directory, and offers helpers to touch buttons and read
 * labels.
 */
#include "support/SignedInTill.h"

#include "signin/LoginDialog.h"
#include "ui/MainWindow.h"
#include "app/Till.h"
#include "store/RegisterState.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

LoginScript::LoginScript(Till &till, QList<Step> steps) : m_till(till), m_steps(std::move(steps))
{
    connect(&m_timer, &QTimer::timeout, this, &LoginScript::poll);
    m_timer.start(5);
}

void LoginScript::poll()
{
    LoginDialog *dialog = m_till.loginDialog();
    if (!dialog || !dialog->isVisible()) {
        m_handlingShowing = false;
        return;
    }
    // m_handlingShowing keeps one showing from taking two steps. It is cleared when the dialog is
    // hidden and after each answer, because the sign-in may show the dialog again.
    if (m_handlingShowing || m_steps.isEmpty())
        return;
    m_handlingShowing = true;
    ++m_answered;
    const Step step = m_steps.takeFirst();
    dialog->activateWindow();
    (void)QTest::qWaitForWindowActive(dialog, 1000);
    if (step.cancel) {
        dialog->findChild<QPushButton *>(QStringLiteral("LbButton2"))->click();
        m_handlingShowing = false;
        return;
    }
    auto *id = dialog->findChild<QLineEdit *>(QStringLiteral("Edit1"));
    id->setFocus();
    id->setText(step.userId);
    // The user lookup runs before the password and shift are set.
    QTest::keyClick(id, Qt::Key_Return); // leaves the id: the lookup runs
    dialog->activateWindow();
    dialog->findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(step.password);
    dialog->findChild<QComboBox *>(QStringLiteral("btcomb"))->setCurrentIndex(step.shift);
    dialog->findChild<QPushButton *>(QStringLiteral("LbButton1"))->click();
    // The dialog is hidden now; the sign-in may show it again before the next poll.
    m_handlingShowing = false;
}

TillFixture::TillFixture()
    : clock(QDateTime(QDate(2026, 12, 12), QTime(10, 0))), m_previousDir(QDir::currentPath())
{
    Clock::setInstance(&clock);
    file.release();
    // The data module looks for the register file in the working directory.
    QDir::setCurrent(file.dir());
}

TillFixture::~TillFixture()
{
    // The till is destroyed before the directory and clock are restored, so it never outlives
    // them.
    stop();
    QDir::setCurrent(m_previousDir);
    Clock::setInstance(nullptr);
}

Till &TillFixture::start(const QList<LoginScript::Step> &steps, int *answered)
{
    stop();
    m_till = std::make_unique<Till>(file.dir());
    // The script lives only for the length of start(), so its timer stops answering once sign-in
    // is over.
    LoginScript script(*m_till, steps);
    m_till->show();
    MainWindow &main = m_till->mainWindow();
    // Waits up to ten seconds for either a signed-in user or the end of the program.
    if (!QTest::qWaitFor([&] { return main.programEnded() || !m_till->state().userId().isEmpty(); }, 10000))
        ADD_FAILURE() << "the sign-in neither succeeded nor ended the program";
    QTest::qWait(20); // let the last showing's timers settle
    if (answered)
        *answered = script.answered();
    return *m_till;
}

MainWindow &TillFixture::window()
{
    return m_till->mainWindow();
}

void TillFixture::touch(const char *name)
{
    QPushButton *key = find(name);
    ASSERT_NE(key, nullptr);
    // Touching a hidden or disabled key fails the test instead of clicking it.
    ASSERT_TRUE(key->isVisible() && key->isEnabled()) << name;
    QTest::mouseClick(key, Qt::LeftButton);
}

QString TillFixture::text(const char *label)
{
    const QLabel *l = find<QLabel>(label);
    return l ? l->text() : QString();
}

void TillFixture::stop()
{
    m_till.reset();
}

QList<LoginScript::Step> testCashier()
{
    // A single sign-in step for cashier 101 on the first shift, without cancelling.
    return {{QStringLiteral("101"), QStringLiteral("123"), 0, false}};
}
