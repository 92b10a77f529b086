/*
 * Checks PageList's arithmetic at 25 buttons per page. pageCount rounds rows up to whole pages,
 * and page is 1-based, or 0 when there are no rows. rowOf maps a 1-based button on the current
 * page to a 0-based row and returns -1 where no row exists. next and previous return false and
 * stay put at either end.
 */
#include "order/PageList.h"

#include <gtest/gtest.h>

TEST(PageList, CountsPagesAndFillsTheLastPagePartly)
{
    struct Case { int rows; int pages; int firstPageShown; bool hasNext; };
    for (const Case &c : {Case{0, 0, 0, false}, Case{25, 1, 25, false}, Case{26, 2, 25, true},
                          Case{51, 3, 25, true}}) {
        PageList pages;
        pages.reset(c.rows);
        EXPECT_EQ(pages.pageCount(), c.pages) << c.rows;
        EXPECT_EQ(pages.page(), c.pages > 0 ? 1 : 0) << c.rows;
        EXPECT_EQ(pages.shownCount(), c.firstPageShown) << c.rows;
        EXPECT_FALSE(pages.previous()) << c.rows;
        EXPECT_EQ(pages.next(), c.hasNext) << c.rows;
    }
}

TEST(PageList, ButtonStandsForItsRowOnThePage)
{
    PageList pages;
    pages.reset(26);
    EXPECT_EQ(pages.rowOf(1), 0);
    EXPECT_EQ(pages.rowOf(25), 24);
    ASSERT_TRUE(pages.next());
    EXPECT_EQ(pages.page(), 2);
    EXPECT_EQ(pages.shownCount(), 1);
    EXPECT_EQ(pages.rowOf(1), 25);
    EXPECT_EQ(pages.rowOf(2), -1) << "no row behind the second button of the last page";
    EXPECT_FALSE(pages.next());
    EXPECT_EQ(pages.page(), 2);
    ASSERT_TRUE(pages.previous());
    EXPECT_EQ(pages.page(), 1);

    pages.reset(60);
    ASSERT_TRUE(pages.next());
    // Page 2 starts at row 25, so button 3 is row 27, the 28th row counted from one.
    EXPECT_EQ(pages.rowOf(3) + 1, 28) << "page 2, position 3 is row 28";
}

TEST(PageList, EmptyListHasNoButtons)
{
    PageList pages;
    pages.reset(0);
    EXPECT_EQ(pages.rowOf(1), -1);
    EXPECT_FALSE(pages.next());
}
