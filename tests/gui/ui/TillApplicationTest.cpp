#include "store/SqlStatement.h"

#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The last net: a handler that fails anyway shows the cashier why, and the till goes on to the next
// event. (Queued calls, not touches: an exception unwinding through Qt's input handling leaks Qt's
// own event data, which the sanitizer run would rightly report.)
TEST(TillApplication, AnUncaughtErrorIsShownAndTheTillGoesOn)
{
    ScriptedPrompter prompter;
    QObject receiver;
    int handled = 0;
    QMetaObject::invokeMethod(&receiver, [] { throw DbError(QStringLiteral("database is locked")); },
                              Qt::QueuedConnection);
    QMetaObject::invokeMethod(&receiver, [&] {
        ++handled;
        throw std::runtime_error("bad number");
    }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&receiver, [&] { ++handled; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();

    EXPECT_EQ(handled, 2);
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[0].text, QStringLiteral("数据库操作失败,本次操作未完成!\r\ndatabase is locked"));
    EXPECT_EQ(prompter.messages()[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(prompter.messages()[1].text, QStringLiteral("操作失败,本次操作未完成!\r\nbad number"));
}

} // namespace
