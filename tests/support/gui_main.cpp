#include "ui/AppStyle.h"
#include "ui/TillApplication.h"

#include <gtest/gtest.h>

// One application object for the whole test binary, the till's own, styled as the till is.
int main(int argc, char **argv)
{
    TillApplication app(argc, argv);
    AppStyle::apply(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
