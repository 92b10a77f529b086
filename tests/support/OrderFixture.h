#pragma once

#include "order/OpenTicket.h"
#include "order/OrderEntry.h"
#include "store/Clock.h"
#include "store/RegisterState.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

// The demo menu plus category "99" holding 9901, a tea of 8.00 (medium) costing 3.00 iced: with
// 红豆 (2.00, cost 0.50) it is the 10.00 line of the worked example.
class OrderFixture : public ::testing::Test
{
protected:
    OrderFixture();
    ~OrderFixture() override;

    // Moves the category pages to the category and touches it.
    void openCategory(const QString &code);
    // Opens the product's category, pages to it and touches it.
    void openProduct(const QString &categoryCode, const QString &code);
    int indexOfCaption(OptionsPanel::Group group, const QString &caption) const;
    void press(OptionsPanel::Group group, const QString &caption);
    // The worked-example line: 9901 medium, iced, with 红豆.
    void confirmWorkedExample();

    static QString s(const char *utf8) { return QString::fromUtf8(utf8); }

    TestDatabase data;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(10, 0))};
    RegisterState state;
    OpenTicket ticket;
    OrderEntry entry;
};
