/*
 * Builds order entry on a test database with one extra category and tea. Its helpers reach a
 * product by paging and touching slots as the screen does, and press options by caption.
 */
#include "support/OrderFixture.h"

// entry is declared after data, state and ticket, so all three exist when it is built on the
// database.
OrderFixture::OrderFixture()
    : entry(state, ticket, data.db())
{
    // The clock is installed before any order work and removed in the destructor, so no later test
    // reaches it once it is destroyed.
    Clock::setInstance(&clock);
    state.setRegisterDate(QDate(2026, 12, 12));
    data.exec(s("insert into tl_001(类别代码,大类代码,大类名称) values('99','99','测试茶')"));
    // The large-cup price is null. As the header's 8.00 for the medium cup shows, 80000 is a price
    // in ten-thousandths.
    data.exec(s("insert into tl_012(编码,名称,类别代码,大杯量价,中杯量价,小杯量价) "
                "values('9901','测试红茶','99',null,80000,60000)"));
    data.exec(s("insert into tl_012_1(id,编码,加工状态,大杯成本,中杯成本,小杯成本) "
                "values(901,'9901','冷加工',null,30000,20000)"));
    data.exec(s("insert into tl_012_1(id,编码,加工状态,大杯成本,中杯成本,小杯成本) "
                "values(902,'9901','热加工',null,35000,null)"));
    EXPECT_TRUE(entry.takeOrder());
}

OrderFixture::~OrderFixture()
{
    Clock::setInstance(nullptr);
}

void OrderFixture::openCategory(const QString &code)
{
    const auto &cats = entry.categories();
    int index = -1;
    for (size_t i = 0; i < cats.size(); ++i)
        if (cats[i].code == code)
            index = static_cast<int>(i);
    ASSERT_GE(index, 0) << code.toStdString();
    // Rewinds to the first category page, then pages forward and touches a slot numbered from 1.
    // For example, index 23 with a page size of 10 pages twice and touches slot 4.
    while (entry.previousCategoryPage()) {
    }
    for (int p = 0; p < index / PageList::kPageSize; ++p)
        ASSERT_TRUE(entry.nextCategoryPage());
    ASSERT_TRUE(entry.touchCategory(index % PageList::kPageSize + 1));
}

void OrderFixture::openProduct(const QString &categoryCode, const QString &code)
{
    openCategory(categoryCode);
    const auto &products = entry.products();
    int index = -1;
    for (size_t i = 0; i < products.size(); ++i)
        if (products[i].code == code)
            index = static_cast<int>(i);
    ASSERT_GE(index, 0) << code.toStdString();
    for (int p = 0; p < index / PageList::kPageSize; ++p)
        ASSERT_TRUE(entry.nextProductPage());
    ASSERT_TRUE(entry.touchProduct(index % PageList::kPageSize + 1));
    // Touching the product must start a new line rather than change an existing one.
    ASSERT_EQ(entry.mark(), OrderEntry::Mark::NewLine);
}

int OrderFixture::indexOfCaption(OptionsPanel::Group group, const QString &caption) const
{
    for (int i = 0; i < entry.panel().loaded(group); ++i)
        if (entry.panel().caption(group, i) == caption)
            return i;
    return -1;
}

void OrderFixture::press(OptionsPanel::Group group, const QString &caption)
{
    const int i = indexOfCaption(group, caption);
    ASSERT_GE(i, 0) << caption.toStdString();
    entry.panel().press(group, i);
}

void OrderFixture::confirmWorkedExample()
{
    openProduct(s("99"), s("9901"));
    press(OptionsPanel::Group::Cup, s("中杯"));
    press(OptionsPanel::Group::Addition, s("红豆"));
    ASSERT_TRUE(entry.confirm());
}
