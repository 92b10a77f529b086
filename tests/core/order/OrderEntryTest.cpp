/*
 * Exercises OrderEntry end to end against OrderFixture's database, ticket, prompter, clock and
 * register state. A typical path opens a product, presses captions on the panel, then calls
 * confirm, gift or change. The test then reads the written TicketLine fields and the entry's mark.
 * Failures are checked through the prompter's texts and an unchanged ticket. Several tests alter
 * the store with raw SQL between steps to show which calls depend on the store at the moment they
 * run.
 */
#include "support/OrderFixture.h"

#include "store/SqlDates.h"

using Group = OptionsPanel::Group;

namespace {
// Builds expected amounts from text so that decimals such as 3.5 and 6.5 compare exactly.
Money m(const char *text) { return Money::fromText(QString::fromUtf8(text)); }
}

TEST_F(OrderFixture, ConfirmWritesTheWorkedExampleLine)
{
    // Worked figures: unit price 10 for the medium cup, cost 3 plus additionsCost 0.5 gives
    // costTotal 3.5, and profit is 10 − 3.5 = 6.5.
    confirmWorkedExample();
    ASSERT_EQ(ticket.size(), 1);
    const TicketLine &line = ticket.line(0);
    EXPECT_EQ(line.status, s("售"));
    EXPECT_EQ(line.code, s("9901"));
    EXPECT_EQ(line.name, s("测试红茶"));
    EXPECT_EQ(line.categoryCode, s("99"));
    EXPECT_EQ(line.unit, s("中杯"));
    EXPECT_EQ(line.unitPrice, m("10"));
    EXPECT_EQ(line.preferential, m("10"));
    EXPECT_EQ(line.amount, m("10"));
    EXPECT_EQ(line.quantity, m("1"));
    EXPECT_EQ(line.cost, m("3"));
    EXPECT_EQ(line.costTotal, m("3.5"));
    EXPECT_EQ(line.profit, m("6.5"));
    EXPECT_EQ(line.additionsCost, m("0.5"));
    EXPECT_EQ(line.processNote, s("正常糖/正常冰"));
    EXPECT_EQ(line.additionsNote, s("/红豆"));
    EXPECT_EQ(line.processState, s("冷加工"));
    EXPECT_EQ(line.ice, s("正常冰"));
    EXPECT_EQ(line.date, QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    // A successful confirm closes the entry and resets the panel, so the next product starts again
    // from cup 0.
    EXPECT_EQ(entry.mark(), OrderEntry::Mark::Closed);
    EXPECT_TRUE(entry.panel().isPressed(Group::Cup, 0)) << "reset to defaults after the line";
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(OrderFixture, HotDrinkCostsItsOwnRow)
{
    // The hot medium drink takes its cost from its own record, 3.5 against 3 for the cold worked
    // example, and its ice field stays empty.
    openProduct(s("99"), s("9901"));
    press(Group::Cup, s("中杯"));
    press(Group::Temperature, s("热饮"));
    ASSERT_TRUE(entry.confirm());
    EXPECT_EQ(ticket.line(0).cost, m("3.5"));
    EXPECT_EQ(ticket.line(0).processState, s("热加工"));
    EXPECT_EQ(ticket.line(0).ice, QString());
    EXPECT_EQ(ticket.line(0).temperature, s("热饮"));

    openProduct(s("99"), s("9901"));
    press(Group::Cup, s("小杯"));
    press(Group::Temperature, s("热饮"));
    ASSERT_TRUE(entry.confirm());
    // The small hot cost is stored as null and counted as 0, so the whole amount of 6 is profit.
    EXPECT_EQ(ticket.line(1).cost, Money()) << "a null cost counts as 0";
    EXPECT_EQ(ticket.line(1).profit, m("6"));
}

TEST_F(OrderFixture, CupWithoutPriceIsRefusedAndNothingWritten)
{
    openProduct(s("99"), s("9901"));
    // Product 9901 has no large price, so button 0 is hidden, yet the panel still holds its
    // default cup 0. confirm must refuse it, prompt once and keep the mark at NewLine so that the
    // user can pick again.
    EXPECT_FALSE(entry.cupShown(0));
    EXPECT_TRUE(entry.cupShown(1));
    EXPECT_FALSE(entry.confirm()) << "the hidden large cup is still the pressed one";
    EXPECT_EQ(prompter.texts(), QStringList{s("没有该杯量价格,请重新选择")});
    EXPECT_EQ(prompter.messages().at(0).caption, s("提示"));
    EXPECT_EQ(ticket.size(), 0);
    EXPECT_EQ(entry.mark(), OrderEntry::Mark::NewLine) << "the panel stays open";
    press(Group::Cup, s("中杯"));
    EXPECT_TRUE(entry.confirm());
    EXPECT_EQ(ticket.size(), 1);
}

TEST_F(OrderFixture, PromotionPricedByRegisterDateAfterMidnight)
{
    // 0101001 runs a promotion from 2026-12-10 to 2026-12-16: large 10 instead of 12.
    state.setRegisterDate(QDate(2026, 12, 16));
    // The clock is just past midnight on the day after the register date. The promotion covers the
    // register date but not the clock's day, and the price follows the register date, giving 10.
    // Moving the register date on by one day ends the promotion and gives back 12.
    clock.set(QDateTime(QDate(2026, 12, 17), QTime(0, 5)));
    openProduct(s("01"), s("0101001"));
    EXPECT_FALSE(entry.chosen().highlightedOn(Clock::instance().today()));
    EXPECT_TRUE(entry.chosen().highlightedOn(state.registerDate()));
    ASSERT_TRUE(entry.confirm());
    EXPECT_EQ(ticket.line(0).unitPrice, m("10"));

    state.setRegisterDate(QDate(2026, 12, 17));
    openProduct(s("01"), s("0101001"));
    ASSERT_TRUE(entry.confirm());
    EXPECT_EQ(ticket.line(1).unitPrice, m("12"));
}

TEST_F(OrderFixture, GiftPairs)
{
    openProduct(s("99"), s("9901"));
    press(Group::Cup, s("中杯"));
    press(Group::Addition, s("红豆"));
    // Medium cup with 红豆: the paid line gets quantity 2, amount 20 and profit 20 − 2 × 3.5 = 13.
    // The free line has status 优, quantity 1 and no amount, so its profit is its cost alone, −3.5.
    ASSERT_TRUE(entry.gift(1)); // 买二送一
    ASSERT_EQ(ticket.size(), 2);
    EXPECT_EQ(ticket.line(0).quantity, m("2"));
    EXPECT_EQ(ticket.line(0).amount, m("20"));
    EXPECT_EQ(ticket.line(0).profit, m("13"));
    EXPECT_EQ(ticket.line(1).status, s("优"));
    EXPECT_EQ(ticket.line(1).quantity, m("1"));
    EXPECT_EQ(ticket.line(1).amount, Money());
    EXPECT_EQ(ticket.line(1).preferential, Money());
    EXPECT_EQ(ticket.line(1).profit, m("-3.5"));
    EXPECT_EQ(ticket.current(), 1);

    // gift left the free line current, so "+" counts it up. Its amount stays zero, the ticket sum
    // stays 20 and the cups come to 2 + 2 = 4.
    ASSERT_TRUE(entry.addQuantity(1)); // "+" on the free line
    EXPECT_EQ(ticket.line(1).quantity, m("2"));
    EXPECT_EQ(ticket.line(1).amount, Money());
    EXPECT_EQ(ticket.amountSum(), m("20"));
    EXPECT_EQ(ticket.cups(), m("4"));

    openProduct(s("99"), s("9901"));
    press(Group::Cup, s("中杯"));
    // gift(3) adds a single line of quantity 3 and no free line, so the ticket grows by one only.
    ASSERT_TRUE(entry.gift(3)); // 集满三杯: nothing free
    ASSERT_EQ(ticket.size(), 3);
    EXPECT_EQ(ticket.line(2).quantity, m("3"));
    EXPECT_EQ(ticket.line(2).amount, m("24"));
}

TEST_F(OrderFixture, QuantityKeys)
{
    EXPECT_FALSE(entry.addQuantity(1)) << "nothing to count on an empty ticket";
    confirmWorkedExample();
    ASSERT_TRUE(entry.addQuantity(1));
    // 1 + 1 + 3 gives quantity 5: amount 5 × 10 = 50, costTotal 5 × 3.5 = 17.5, and profit 50 −
    // 17.5 = 32.5.
    ASSERT_TRUE(entry.addQuantity(3)); // "QTY" then "3"
    EXPECT_EQ(ticket.line(0).quantity, m("5"));
    EXPECT_EQ(ticket.line(0).amount, m("50"));
    EXPECT_EQ(ticket.line(0).costTotal, m("17.5"));
    EXPECT_EQ(ticket.line(0).profit, m("32.5"));
    // Four decrements bring the quantity back to 1. The fifth decrement would leave 0, so the line
    // is removed instead.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(entry.addQuantity(-1));
    EXPECT_EQ(ticket.size(), 1);
    ASSERT_TRUE(entry.addQuantity(-1));
    EXPECT_EQ(ticket.size(), 0) << "counted below 1, the line goes";
    EXPECT_EQ(ticket.cups(), Money());
}

TEST_F(OrderFixture, ChangeOfADiscountedLineRewritesItAtFullPrice)
{
    confirmWorkedExample();
    // The quantity is raised to 3 before the discount, which shows that the rewritten line falls
    // back to quantity 1.
    entry.addQuantity(2);
    ASSERT_TRUE(entry.openDiscounts());
    ASSERT_TRUE(entry.applyDiscount(3)); // 八折
    ASSERT_EQ(ticket.line(0).status, s("优"));
    const TicketLine before = ticket.line(0);

    // change reloads the current line into the panel under Mark::Change, pressing its cup and
    // additions. confirm then replaces that line instead of appending one, at the full price 10
    // with status 售.
    ASSERT_TRUE(entry.change());
    EXPECT_EQ(entry.mark(), OrderEntry::Mark::Change);
    EXPECT_TRUE(entry.panel().isPressed(Group::Cup, 1));
    EXPECT_TRUE(entry.panel().isPressed(Group::Addition, indexOfCaption(Group::Addition, s("红豆"))));
    press(Group::Sugar, s("半糖"));
    ASSERT_TRUE(entry.confirm());
    ASSERT_EQ(ticket.size(), 1);
    const TicketLine &line = ticket.line(0);
    EXPECT_EQ(line.status, s("售"));
    EXPECT_EQ(line.quantity, m("1"));
    EXPECT_EQ(line.preferential, m("10"));
    EXPECT_EQ(line.amount, m("10"));
    EXPECT_EQ(line.sugar, s("半糖"));
    EXPECT_EQ(line.additionsNote, s("/红豆"));
    EXPECT_NE(before.sugar, line.sugar);
}

TEST_F(OrderFixture, ChangeLoadsTheProductOfAnotherCategory)
{
    confirmWorkedExample();
    // The shown list now holds another category, yet change still loads 9901 itself, with its own
    // cups.
    openCategory(s("01")); // the list shown now holds other drinks
    ASSERT_TRUE(entry.change());
    EXPECT_EQ(entry.chosen().code, s("9901"));
    EXPECT_FALSE(entry.cupShown(0));
    ASSERT_TRUE(entry.confirm());
    EXPECT_EQ(ticket.line(0).code, s("9901"));
    EXPECT_EQ(ticket.line(0).name, s("测试红茶"));
    EXPECT_EQ(ticket.line(0).unitPrice, m("10"));
}

TEST_F(OrderFixture, ChangeOfADeletedProductIsRefused)
{
    confirmWorkedExample();
    // Once the product row is gone, change fails with one prompt, the mark stays Closed and the
    // ticket line keeps its fields.
    data.exec(s("delete from tl_012 where 编码='9901'"));
    openCategory(s("01"));
    const TicketLine before = ticket.line(0);
    EXPECT_FALSE(entry.change());
    EXPECT_EQ(entry.mark(), OrderEntry::Mark::Closed);
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts().at(0).contains(s("不存在")));
    EXPECT_EQ(ticket.line(0).code, before.code);
    EXPECT_EQ(ticket.line(0).amount, before.amount);
}

TEST_F(OrderFixture, WholeTicketDiscountAndRowThreeFlagged)
{
    confirmWorkedExample();
    confirmWorkedExample();
    entry.addQuantity(1);
    confirmWorkedExample();
    ticket.setCurrent(0);
    ASSERT_TRUE(entry.openDiscounts());
    // applyDiscount takes a 1-based row, so 2 selects discounts()[1], whose flag is 全场, and every
    // line is discounted.
    ASSERT_GE(entry.discounts().size(), 3u);
    EXPECT_EQ(entry.discounts()[1].flag, s("全场"));
    ASSERT_TRUE(entry.applyDiscount(2)); // 全场八八折
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(ticket.line(row).status, s("优")) << row;
    EXPECT_EQ(ticket.line(1).amount, m("17.6"));
    EXPECT_EQ(ticket.line(1).profit, m("10.6"));
    EXPECT_EQ(ticket.amountSum(), m("35.2"));
    EXPECT_EQ(ticket.current(), 2) << "the last line is selected afterwards";

    data.exec(s("update tl_105 set 标志='全场' where 编码='03'"));
    ticket.setCurrent(1);
    ASSERT_TRUE(entry.openDiscounts());
    ASSERT_TRUE(entry.applyDiscount(3)); // 八折, flagged but in row 3
    EXPECT_EQ(ticket.line(1).preferential, m("8"));
    EXPECT_EQ(ticket.line(0).preferential, m("8.8"));
    EXPECT_EQ(ticket.line(2).preferential, m("8.8"));
}

TEST_F(OrderFixture, DiscountKeyNeedsLines)
{
    EXPECT_FALSE(entry.openDiscounts());
    EXPECT_TRUE(entry.discounts().empty());
}

TEST_F(OrderFixture, CodesWithAQuoteAreBound)
{
    // In SQL text 'P''1' stores the code P'1. The stored cost 20000 and price 50000 appear on the
    // line as 2 and 5, hence a profit of 3.
    data.exec(s("insert into tl_001(类别代码,大类代码,大类名称) values('Q''1','Q','引号类')"));
    data.exec(s("insert into tl_012(编码,名称,类别代码,大杯量价) values('P''1','引号茶','Q''1',50000)"));
    data.exec(s("insert into tl_012_1(id,编码,加工状态,大杯成本) values(990,'P''1','冷加工',20000)"));
    // This category code would match every row if it were spliced into query text. openCategory
    // must still find no products and show no message.
    data.exec(s("insert into tl_001(类别代码,大类代码,大类名称) values('x'' or ''1''=''1','X','注入类')"));
    ASSERT_TRUE(entry.takeOrder());
    openProduct(s("Q'1"), s("P'1"));
    ASSERT_TRUE(entry.confirm());
    EXPECT_EQ(ticket.line(0).cost, m("2"));
    EXPECT_EQ(ticket.line(0).profit, m("3"));
    openCategory(s("x' or '1'='1"));
    EXPECT_TRUE(entry.products().empty());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(OrderFixture, CategoryPageTwoPositionThreeIsRow28)
{
    for (int i = 0; i < 30; ++i)
        data.exec(QStringLiteral("insert into tl_001(类别代码,大类代码,大类名称) values('C%1','C','类%1')").arg(i));
    ASSERT_TRUE(entry.takeOrder());
    // The store holds 39 categories; at 25 per page that makes two pages, and page 2 shows 14, so
    // button 25 there has no category.
    ASSERT_EQ(entry.categoryPages().pageCount(), 2);
    ASSERT_TRUE(entry.nextCategoryPage());
    ASSERT_TRUE(entry.touchCategory(3));
    EXPECT_EQ(entry.lastCategoryButton(), 3);
    // The demo file holds 8 categories, the fixture one more: row 28 is the 19th added here.
    EXPECT_EQ(entry.categories().at(27).code, s("C18"));
    // The added categories have no products, so touching C18 leaves the product pages at zero.
    EXPECT_EQ(entry.productPages().pageCount(), 0);
    EXPECT_FALSE(entry.touchCategory(25)) << "no category behind the last button of page 2";
}

TEST_F(OrderFixture, ProductsSortedByCodeAndOptionListsCapped)
{
    // The 20 extra additions and 4 extra cups go beyond what the panel loads: 15 additions and 3
    // cups, taken in store order. The extras follow the stored rows, so 料2 lands at position 14.
    for (int i = 0; i < 20; ++i)
        data.exec(QStringLiteral("insert into tl_013(编码,加料名称,售价,进价合计) values('Z%1','料%1',10000,1000)").arg(i));
    for (int i = 0; i < 4; ++i)
        data.exec(QStringLiteral("insert into tl_101(编码,杯量) values('B%1','杯%1')").arg(i));
    ASSERT_TRUE(entry.takeOrder());
    const OptionsPanel &panel = entry.panel();
    EXPECT_EQ(panel.loaded(Group::Addition), 15);
    EXPECT_EQ(panel.caption(Group::Addition, 0), s("珍珠")) << "natural order";
    EXPECT_EQ(panel.caption(Group::Addition, 14), s("料2"));
    EXPECT_EQ(panel.loaded(Group::Cup), 3);
    EXPECT_EQ(panel.caption(Group::Cup, 2), s("小杯"));
    EXPECT_EQ(panel.lists().gifts.size(), 3u);

    // A product with a lower code is inserted last, yet the list starts with it, so products are
    // sorted by code and not by insertion.
    data.exec(s("insert into tl_012(编码,名称,类别代码) values('0101000','甲','01')"));
    openCategory(s("01"));
    ASSERT_GE(entry.products().size(), 2u);
    EXPECT_EQ(entry.products().front().code, s("0101000"));
    for (size_t i = 1; i < entry.products().size(); ++i)
        EXPECT_LT(entry.products()[i - 1].code, entry.products()[i].code);
}

TEST_F(OrderFixture, StoreErrorsAreShownAndWriteNothing)
{
    openProduct(s("99"), s("9901"));
    press(Group::Cup, s("中杯"));
    // Without the cost table confirm fails: the prompt is the fixed prefix followed by the
    // engine's text, no line is written and the panel stays open.
    data.exec(s("drop table tl_012_1"));
    EXPECT_FALSE(entry.confirm());
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts().at(0).startsWith(s("读取商品成本失败!\r\n")));
    EXPECT_GT(prompter.texts().at(0).size(), s("读取商品成本失败!\r\n").size()) << "the engine's text follows";
    EXPECT_EQ(ticket.size(), 0);
    EXPECT_EQ(entry.mark(), OrderEntry::Mark::NewLine);

    entry.cancel();
    // A failed takeOrder keeps the categories already shown instead of clearing them.
    data.exec(s("drop table tl_001"));
    const size_t before = entry.categories().size();
    EXPECT_FALSE(entry.takeOrder());
    EXPECT_EQ(entry.categories().size(), before) << "the menu shown stays";
    EXPECT_TRUE(prompter.texts().at(1).startsWith(s("读取菜单失败!\r\n")));
}

TEST_F(OrderFixture, StoredPromotionDatesAreComparedWithTheirTime)
{
    // Starts at ten in the morning of the 12th: that day at midnight is before it.
    data.exec(s("update tl_012 set 促销起始日期='2026-12-12 10:00:00',促销终止日期='2026-12-13' where 编码='0101001'"));
    // A null end leaves promotionEnd invalid, and the product is not highlighted even on a day
    // after its start.
    data.exec(s("update tl_012 set 促销起始日期='2026-12-01',促销终止日期=null where 编码='0101002'"));
    openCategory(s("01"));
    const MenuProduct &first = entry.products().at(0);
    ASSERT_EQ(first.code, s("0101001"));
    EXPECT_FALSE(first.highlightedOn(QDate(2026, 12, 12)));
    EXPECT_TRUE(first.highlightedOn(QDate(2026, 12, 13)));
    // The start is compared with its time, so the start day prices at 12 and the next day at the
    // promoted 10.
    EXPECT_EQ(first.cupPrice(MenuProduct::Large, QDate(2026, 12, 12)), m("12"));
    EXPECT_EQ(first.cupPrice(MenuProduct::Large, QDate(2026, 12, 13)), m("10"));
    const MenuProduct &second = entry.products().at(1);
    EXPECT_FALSE(second.promotionEnd.isValid());
    EXPECT_FALSE(second.highlightedOn(QDate(2026, 12, 12)));
}
