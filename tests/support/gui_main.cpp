#include "ui/AppStyle.h"

#include <QApplication>
#include <gtest/gtest.h>

// One QApplication for the whole test binary, styled as the till is.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    AppStyle::apply(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
