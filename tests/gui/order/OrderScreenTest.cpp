/*
 * Drives OrderScreen by touch on a hand-built window frame, then checks both the widgets and the
 * OpenTicket the screen fills. The fixture adds categories and one product to a TestDatabase and
 * points Clock at a FixedClock. It builds the toolbar, ticket area and order area as bare
 * QWidgets, named as in MainWindow, and hands them to OrderScreen, so no MainWindow is needed.
 * Tests find keys by object name with find and press them with click, then read prices, quantities
 * and statuses back from the ticket. expectAreas checks which of the three areas each popup leaves
 * enabled.
 */
#include "order/OpenTicket.h"
#include "order/OrderKey.h"
#include "order/OrderScreen.h"
#include "store/Clock.h"
#include "store/RegisterState.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }
// Expected money is parsed from text, so m("14.08") is compared against the Money the screen
// computed.
Money m(const char *text) { return Money::fromText(s(text)); }

// The main window's frame as plain containers: toolbar, ticket area, order area.
class OrderScreenTest : public ::testing::Test
{
protected:
    OrderScreenTest()
    {
        // The clock is installed before any rows or widgets exist. The destructor clears it while
        // the FixedClock member is still alive, so no later test sees a dangling instance.
        Clock::setInstance(&clock);
        state.setRegisterDate(QDate(2026, 12, 12));
        // 20 more categories than the demo's 8: page 2 position 2 is row 27, category C18.
        for (int i = 0; i < 20; ++i)
            data.exec(QStringLiteral("insert into tl_001(类别代码,大类代码,大类名称) values('C%1','C','类%1')")
                          .arg(i, 2, 10, QLatin1Char('0')));
        // The product has only medium and small cup prices, which is why blsp1 stays hidden when
        // it is chosen in OneOrderByTouch.
        data.exec(s("insert into tl_012(编码,名称,类别代码,中杯量价,小杯量价) values('C18P','测试绿茶','C18',80000,60000)"));
        // This row gives the product a cold-process medium-cup cost, which the line's profit
        // depends on.
        data.exec(s("insert into tl_012_1(id,编码,加工状态,中杯成本) values(900,'C18P','冷加工',30000)"));

        host.resize(1024, 768);
        toolbar = new QWidget(&host);
        toolbar->setObjectName(s("Panel1"));
        toolbar->setGeometry(0, 0, 1024, 57);
        orderKey = new QPushButton(s("点单"), toolbar);
        orderKey->setObjectName(s("LbSpeedButton39"));
        discountKey = new QPushButton(s("打折"), toolbar);
        discountKey->setObjectName(s("LbSpeedButton38"));
        discountKey->move(100, 0);
        ticketArea = new QWidget(&host);
        ticketArea->setObjectName(s("Panel2"));
        ticketArea->setGeometry(0, 57, 311, 688);
        orderArea = new QWidget(&host);
        orderArea->setObjectName(s("Panel3"));
        orderArea->setGeometry(311, 57, 713, 688);
        // OrderScreen gets the register state, the ticket, the database handle and the frame
        // widgets. It is a child of host, so host deletes it.
        screen = new OrderScreen(state, ticket, data.db(), toolbar, orderKey, discountKey, ticketArea,
                                 orderArea, &host);
        host.show();
    }
    ~OrderScreenTest() override { Clock::setInstance(nullptr); }

    template <typename T = QPushButton>
    T *find(const char *name)
    {
        // A miss records a non-fatal failure that names the widget, then returns nullptr.
        T *w = host.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char *name)
    {
        QPushButton *b = find(name);
        ASSERT_NE(b, nullptr);
        // The visibility check fails the test when it presses a key the screen has hidden, instead
        // of clicking it anyway.
        ASSERT_TRUE(b->isVisible()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void expectAreas(bool toolbarOn, bool ticketOn, bool orderOn)
    {
        EXPECT_EQ(toolbar->isEnabled(), toolbarOn);
        EXPECT_EQ(ticketArea->isEnabled(), ticketOn);
        EXPECT_EQ(orderArea->isEnabled(), orderOn);
    }

    TestDatabase data;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(10, 0))};
    RegisterState state;
    OpenTicket ticket;
    // host is declared after state and ticket, so it is destroyed first. It takes OrderScreen with
    // it before the objects OrderScreen was given are gone.
    QWidget host;
    QWidget *toolbar = nullptr;
    QWidget *ticketArea = nullptr;
    QWidget *orderArea = nullptr;
    QPushButton *orderKey = nullptr;
    QPushButton *discountKey = nullptr;
    OrderScreen *screen = nullptr;
};

} // namespace

TEST_F(OrderScreenTest, OneOrderByTouch)
{
    EXPECT_FALSE(find("dlsp1")->isVisible()) << "nothing before the order key";
    // Before the order key is pressed, "+" and the discount key do nothing: no discount box opens.
    click("LbSpeedButton27"); // "+" on an empty ticket
    click("LbSpeedButton38");
    EXPECT_FALSE(find<QGroupBox>("GroupBox9")->isVisible());

    click("LbSpeedButton39");
    EXPECT_EQ(find("dlsp1")->text(), s("奶茶"));
    EXPECT_TRUE(find("dlsp25")->isVisible());
    // There are 8 demo categories plus 20 seeded ones, 28 in all. Page 1 fills all 25 keys, so
    // page 2 shows the remaining 3, with dlsp4 onward hidden.
    click("LbSpeedButton31"); // next category page
    EXPECT_EQ(find("dlsp1")->text(), s("类17"));
    EXPECT_TRUE(find("dlsp3")->isVisible());
    EXPECT_FALSE(find("dlsp4")->isVisible());
    click("LbSpeedButton32");
    EXPECT_EQ(find("dlsp1")->text(), s("奶茶"));
    click("LbSpeedButton31");
    click("dlsp2");
    EXPECT_EQ(find("slsp1")->text(), s("测试绿茶"));
    EXPECT_FALSE(find("slsp2")->isVisible());
    // Plain products fill with (212, 228, 252); PromotedProductIsRed shows the red fill of a
    // promoted one.
    EXPECT_EQ(find<OrderKey>("slsp1")->fill(), QColor(212, 228, 252));

    click("slsp1");
    auto *options = find<QGroupBox>("GroupBox2");
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(find<QWidget>("Label1")->property("text").toString(), s("测试绿茶"));
    EXPECT_TRUE(find<QWidget>("Panel21")->isVisible());
    EXPECT_FALSE(find("blsp1")->isVisible()) << "no large cup for this tea";
    // While the options box is open all three areas are disabled. LbSpeedButton1 confirms, adds
    // the line and enables them again.
    expectAreas(false, false, false);
    click("blsp2");
    click("jlsp5"); // 红豆
    EXPECT_TRUE(find<OrderKey>("jlsp5")->isDownState());
    EXPECT_TRUE(find<OrderKey>("blsp2")->isDownState());
    EXPECT_FALSE(find<OrderKey>("blsp1")->isDownState());
    click("LbSpeedButton1");
    EXPECT_FALSE(options->isVisible());
    expectAreas(true, true, true);
    ASSERT_EQ(ticket.size(), 1);
    EXPECT_EQ(ticket.line(0).amount, m("10"));
    EXPECT_EQ(ticket.line(0).profit, m("6.5"));

    click("slsp1");
    EXPECT_FALSE(find<OrderKey>("jlsp5")->isDownState()) << "additions released for a new line";
    click("blsp2");
    // This key confirms the choice and adds two lines, a paid line of 16 and a free line with zero
    // amount, so the ticket goes from 1 to 3 lines.
    click("zssp1"); // 买二送一
    ASSERT_EQ(ticket.size(), 3);
    EXPECT_EQ(ticket.line(1).amount, m("16"));
    EXPECT_EQ(ticket.line(2).amount, Money());

    ticket.setCurrent(0);
    click("LbSpeedButton27");
    EXPECT_EQ(ticket.line(0).quantity, m("2"));
    // The quantity pad adds its figure to the current quantity, here 2 + 3 = 5. Only the toolbar
    // stays enabled while the pad is open.
    click("LbSpeedButton29");
    EXPECT_TRUE(find<QGroupBox>("GroupBox5")->isVisible());
    expectAreas(true, false, false);
    click("SpeedButton55"); // "3"
    EXPECT_FALSE(find<QGroupBox>("GroupBox5")->isVisible());
    expectAreas(true, true, true);
    EXPECT_EQ(ticket.line(0).quantity, m("5"));

    click("LbSpeedButton42"); // 修改, then cancel: unchanged
    EXPECT_TRUE(options->isVisible());
    // In change mode Panel21 is hidden and the additions keys show the line's own additions as
    // pressed.
    EXPECT_FALSE(find<QWidget>("Panel21")->isVisible());
    EXPECT_TRUE(find<OrderKey>("jlsp5")->isDownState());
    click("LbSpeedButton2");
    EXPECT_EQ(ticket.line(0).quantity, m("5"));
    expectAreas(true, true, true);

    click("LbSpeedButton38");
    EXPECT_TRUE(find<QGroupBox>("GroupBox9")->isVisible());
    EXPECT_EQ(find("dzsp2")->text(), s("全场八八折"));
    EXPECT_TRUE(find("dzsp6")->isVisible());
    EXPECT_FALSE(find("dzsp7")->isVisible());
    // The discount box leaves only the ticket area enabled.
    expectAreas(false, true, false);
    click("dzsp2");
    EXPECT_FALSE(find<QGroupBox>("GroupBox9")->isVisible());
    expectAreas(true, true, true);

    // The discount applies to every line: 5 × 10 = 50 becomes 44, 16 becomes 14.08 and the free
    // line stays zero. totalAmount keeps the undiscounted 50 + 16 = 66, amountSum is 44 + 14.08 =
    // 58.08, and cups counts 5 + 2 + 1 = 8.
    EXPECT_EQ(ticket.line(0).amount, m("44"));
    EXPECT_EQ(ticket.line(1).amount, m("14.08"));
    EXPECT_EQ(ticket.line(2).amount, Money());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(ticket.line(row).status, s("优"));
    EXPECT_EQ(ticket.amountSum(), m("58.08"));
    EXPECT_EQ(ticket.totalAmount(), m("66"));
    EXPECT_EQ(ticket.cups(), m("8"));
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(OrderScreenTest, PromotedProductIsRed)
{
    click("LbSpeedButton39");
    click("dlsp1"); // 奶茶: 0101001 runs a promotion this week
    EXPECT_EQ(find("slsp1")->text(), s("珍珠奶茶"));
    // The promoted product's key is red while its neighbour keeps the plain fill.
    EXPECT_EQ(find<OrderKey>("slsp1")->fill(), QColor(255, 0, 0));
    EXPECT_EQ(find<OrderKey>("slsp2")->fill(), QColor(212, 228, 252));
}

TEST_F(OrderScreenTest, ChangeKeyRewritesTheSelectedLine)
{
    click("LbSpeedButton39");
    click("dlsp1");
    click("slsp2"); // 红豆奶茶, large 13
    click("LbSpeedButton1");
    click("slsp1");
    click("LbSpeedButton1");
    ASSERT_EQ(ticket.size(), 2);
    ticket.setCurrent(0);
    click("LbSpeedButton29");
    // The pad adds 10 to the quantity of 1, giving 11.
    click("SpeedButton51"); // "10"
    ASSERT_EQ(ticket.line(0).quantity, m("11"));

    click("LbSpeedButton42");
    expectAreas(false, false, false);
    EXPECT_EQ(find<QWidget>("Label1")->property("text").toString(), s("红豆奶茶"));
    click("blsp3");
    click("jwsp3"); // 热饮
    click("LbSpeedButton1");
    expectAreas(true, true, true);
    ASSERT_EQ(ticket.size(), 2);
    const TicketLine &line = ticket.line(0);
    EXPECT_EQ(line.code, s("0101002"));
    EXPECT_EQ(line.unit, s("小杯"));
    EXPECT_EQ(line.quantity, m("1"));
    EXPECT_EQ(line.amount, m("9"));
    EXPECT_EQ(line.temperature, s("热饮"));
    EXPECT_EQ(line.processState, s("热加工"));
    EXPECT_EQ(line.cost, m("3.2")) << "the hot small-cup cost of the demo menu";
    EXPECT_EQ(ticket.line(1).code, s("0101001"));
}
