#include "store/SqlStatement.h"

#include "support/ScriptedPrompter.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A handler that fails shows the cashier why; the till keeps running and the next touch works.
TEST(TillApplication, AnUncaughtErrorIsShownAndTheTillGoesOn)
{
    ScriptedPrompter prompter;
    QPushButton failing(QStringLiteral("失败"));
    QPushButton other(QStringLiteral("其他"));
    int touches = 0;
    QObject::connect(&failing, &QPushButton::clicked, [] { throw DbError(QStringLiteral("database is locked")); });
    QObject::connect(&other, &QPushButton::clicked, [&] {
        ++touches;
        throw std::runtime_error("bad number");
    });
    failing.show();
    other.show();

    QTest::mouseClick(&failing, Qt::LeftButton);
    QTest::mouseClick(&other, Qt::LeftButton);
    EXPECT_EQ(touches, 1);
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[0].text, QStringLiteral("数据库操作失败,本次操作未完成!\r\ndatabase is locked"));
    EXPECT_EQ(prompter.messages()[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(prompter.messages()[1].text, QStringLiteral("操作失败,本次操作未完成!\r\nbad number"));
}

} // namespace
