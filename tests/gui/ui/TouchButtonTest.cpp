/*
 * Checks that a touch key never takes the focus and is not a default button. It must turn red
 * while held down and return to its exact earlier colour when released.
 */
#include "ui/TouchButton.h"

#include <gtest/gtest.h>

TEST(TouchButton, NeverTakesTheFocusAndShowsItsDownStateInRed)
{
    TouchButton key(QStringLiteral("blsp1"), QStringLiteral("中杯"), nullptr);
    EXPECT_EQ(key.objectName(), QStringLiteral("blsp1"));
    EXPECT_EQ(key.focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(key.autoDefault());
    const QColor normal = key.palette().color(QPalette::Button);
    key.setDownState(true);
    EXPECT_TRUE(key.isDownState());
    const QColor down = key.palette().color(QPalette::Button);
    EXPECT_GT(down.red(), 180);
    EXPECT_LT(down.green(), 80);
    key.setDownState(false);
    EXPECT_FALSE(key.isDownState());
    EXPECT_EQ(key.palette().color(QPalette::Button), normal);
}
