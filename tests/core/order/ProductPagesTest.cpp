/*
 * Fills categories with raw inserts and walks OrderEntry's product pages with nextProductPage and
 * previousProductPage, comparing shownProducts with the whole products list. Rows deleted after
 * the first page is shown stop nextProductPage, so pages depend on the store as they are turned.
 * change looks up a line's product by code in store order, not in the list on screen.
 */
#include "support/OrderFixture.h"

#include <QStringList>
#include <algorithm>

namespace {

QStringList codesOf(const std::vector<MenuProduct> &products)
{
    QStringList out;
    for (const MenuProduct &p : products)
        out.append(p.code);
    return out;
}

// Category `category` with `count` drinks, stored in reverse code order so that the store must sort.
void addCategory(TestDatabase &data, const QString &category, int count)
{
    data.exec(QStringLiteral("insert into tl_001(类别代码,大类代码,大类名称) values('%1','%1','%1')").arg(category));
    // Products are inserted from the highest number down so that the entry must sort them. The
    // three-digit zero padding makes string order follow numeric order, so 024 comes before 025.
    for (int i = count - 1; i >= 0; --i)
        data.exec(QStringLiteral("insert into tl_012(编码,名称,类别代码,中杯量价) values('%1-%2','%1-%2','%1',80000)")
                      .arg(category)
                      .arg(i, 3, 10, QLatin1Char('0')));
}

} // namespace

TEST_F(OrderFixture, PagesReadOneAtATimeShowTheWholeListInOrder)
{
    const struct
    {
        int drinks;
        int pages;
    } cases[] = {{1, 1}, {25, 1}, {26, 2}, {51, 3}, {75, 3}};
    for (const auto &c : cases)
        addCategory(data, QStringLiteral("N%1").arg(c.drinks), c.drinks);
    ASSERT_TRUE(entry.takeOrder());
    for (const auto &c : cases) {
        openCategory(QStringLiteral("N%1").arg(c.drinks));
        QStringList shown = codesOf(entry.shownProducts());
        // Page 1 is shown on opening, so counting starts at 1, and each successful nextProductPage
        // adds one page and appends its codes.
        int pages = 1;
        while (entry.nextProductPage()) {
            ++pages;
            ASSERT_EQ(entry.productPages().page(), pages) << c.drinks;
            shown += codesOf(entry.shownProducts());
        }
        EXPECT_EQ(pages, c.pages) << c.drinks;
        EXPECT_EQ(shown, codesOf(entry.products())) << c.drinks;
        EXPECT_EQ(shown.size(), c.drinks);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << c.drinks;

        while (entry.previousProductPage()) {
        }
        EXPECT_EQ(entry.productPages().page(), 1) << c.drinks;
        EXPECT_EQ(codesOf(entry.shownProducts()), shown.mid(0, 25)) << c.drinks;
        // Button 1 on page 1 stands for the first code in sorted order.
        ASSERT_TRUE(entry.touchProduct(1));
        EXPECT_EQ(entry.chosen().code, shown.first()) << c.drinks;
        entry.cancel();
    }
}

TEST_F(OrderFixture, DrinksRemovedUnderTheShownPageStopTheNextPage)
{
    addCategory(data, s("S"), 30);
    ASSERT_TRUE(entry.takeOrder());
    openCategory(s("S"));
    ASSERT_EQ(entry.productPages().pageCount(), 2);
    // Deletes S-025 to S-029, the whole of page 2. nextProductPage then fails without a prompt,
    // page 1 stays shown and button 25 still picks S-024.
    data.exec(s("delete from tl_012 where 类别代码='S' and 编码>='S-025'"));

    EXPECT_FALSE(entry.nextProductPage());
    EXPECT_EQ(entry.productPages().page(), 1);
    EXPECT_EQ(entry.shownProducts().size(), 25u);
    ASSERT_TRUE(entry.touchProduct(25));
    EXPECT_EQ(entry.chosen().code, s("S-024"));
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(OrderFixture, ChangeFindsTheFirstCodeOfTheCategoryCaseAside)
{
    addCategory(data, s("L"), 30);
    // Byte order puts "L-X" before "l-x": the change key takes the former for a line of the latter.
    data.exec(s("insert into tl_012(编码,名称,类别代码,中杯量价) values('l-x','小写','L',90000)"));
    data.exec(s("insert into tl_012(编码,名称,类别代码,中杯量价) values('L-X','大写','L',70000)"));
    ASSERT_TRUE(entry.takeOrder());
    // The line is confirmed with the lowercase code, which change must then look up.
    openProduct(s("L"), s("l-x"));
    press(OptionsPanel::Group::Cup, s("中杯"));
    ASSERT_TRUE(entry.confirm());
    ASSERT_EQ(ticket.line(0).code, s("l-x"));

    openCategory(s("L")); // back to page 1, neither drink shown
    ASSERT_TRUE(entry.change());
    EXPECT_EQ(entry.chosen().code, s("L-X"));
    EXPECT_EQ(entry.chosen().name, s("大写"));
}
