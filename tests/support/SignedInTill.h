#pragma once

#include "store/Clock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QList>
#include <QPushButton>
#include <gtest/gtest.h>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "ui/MainWindow.h"

class Till;

// Answers each showing of the modal login dialog with the next step, as a cashier would:
// types the id, presses Enter to leave it, types the password, picks the shift, touches 确定.
class LoginScript final : public QObject
{
public:
    struct Step
    {
        QString userId;
        QString password;
        int shift = 0; // index in the list, -1 for none
        bool cancel = false;
    };

    LoginScript(Till &till, QList<Step> steps);
    int answered() const { return m_answered; }

private:
    void poll();

    Till &m_till;
    QList<Step> m_steps;
    QTimer m_timer;
    bool m_handlingShowing = false;
    int m_answered = 0;
};

// A demo register file in its own working directory, a fixed clock and the scripted prompter:
// everything a till under test needs. start() builds a till and waits for its sign-in to end.
class TillFixture
{
public:
    TillFixture();
    ~TillFixture();

    // Builds a new till on the same file (the previous one is closed first) and signs in.
    Till &start(const QList<LoginScript::Step> &steps, int *answered = nullptr);
    Till &till() { return *m_till; }
    MainWindow &window();
    void stop();

    // Driving the started till's screen by control name, as a cashier's touches would.
    template <typename T = QPushButton>
    T *find(const char *name)
    {
        T *w = window().template findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Touches a key that must be visible and enabled.
    void touch(const char *name);
    QString text(const char *label);

    FixedClock clock;
    ScriptedPrompter prompter;
    TestDatabase file;

private:
    QString m_previousDir;
    std::unique_ptr<Till> m_till;
};

QList<LoginScript::Step> testCashier();
