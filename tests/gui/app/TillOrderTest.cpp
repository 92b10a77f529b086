#include "order/OpenTicket.h"
#include "ui/MainWindow.h"
#include "store/RegisterState.h"
#include "app/Till.h"
#include "order/TicketArea.h"

#include "support/SignedInTill.h"

#include <QAccessible>
#include <QDir>
#include <QListView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// One whole order on the assembled till, from sign-in to the figures on screen.
class TillOrderTest : public ::testing::Test
{
protected:
    TillOrderTest()
    {
        // Twenty categories more than the demo's eight, so that there is a second page.
        for (int i = 0; i < 20; ++i)
            fixture.file.exec(QStringLiteral("insert into tl_001(类别代码,大类代码,大类名称) values('C%1','C','类%1')")
                                  .arg(i, 2, 10, QLatin1Char('0')));
        fixture.file.release();
    }

    MainWindow &window() { return fixture.window(); }
    template <typename T = QPushButton>
    T *find(const char *name) { return fixture.find<T>(name); }
    void touch(const char *name) { fixture.touch(name); }
    // An overlay lies over the order area, whatever the window's layout did after it was built.
    void expectOverOrderArea(const char *overlay)
    {
        QWidget *w = find<QWidget>(overlay);
        ASSERT_TRUE(w && w->isVisible()) << overlay;
        QWidget *area = window().orderArea();
        const QRect areaRect(area->mapTo(&window(), QPoint(0, 0)), area->size());
        const QRect rect(w->mapTo(&window(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(areaRect.contains(rect.topLeft())) << overlay << " starts outside the order area";
    }
    QString text(const char *label) { return fixture.text(label); }
    // Pictures for the README, when TEALUX_SCREENSHOT_DIR names where.
    void saveScreen(const char *name)
    {
        const QString dir = qEnvironmentVariable("TEALUX_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        window().setWindowState(Qt::WindowNoState);
        window().resize(1024, 768);
        QTest::qWait(20);
        EXPECT_TRUE(window().grab().save(QDir(dir).filePath(QString::fromLatin1(name))));
    }

    TillFixture fixture;
};

} // namespace

TEST_F(TillOrderTest, OneOrderFromSignInToTheFigures)
{
    fixture.start(testCashier());
    ASSERT_EQ(fixture.till().state().userId(), s("101"));
    EXPECT_EQ(fixture.prompter.texts(), QStringList{s("请注意需要重新设置收银机号!")}); // the first login ever
    fixture.prompter.clear();
    EXPECT_EQ(text("lsb"), s("202612120001"));
    EXPECT_EQ(text("zjelab"), s("0.00"));
    EXPECT_EQ(text("ysjelab"), s("0.00"));
    EXPECT_EQ(text("bslab"), s("0"));

    touch("LbSpeedButton39"); // 点单
    touch("LbSpeedButton31"); // category page 2
    EXPECT_EQ(find("dlsp1")->text(), s("类17"));
    touch("LbSpeedButton32");
    touch("dlsp1"); // 奶茶
    touch("slsp2"); // 红豆奶茶: medium 11.00
    expectOverOrderArea("GroupBox2");
    touch("blsp2");
    touch("jlsp1"); // 珍珠 +1.00
    touch("jtsp3"); // 半糖
    saveScreen("options-panel.png");
    touch("LbSpeedButton1");
    EXPECT_EQ(text("zjelab"), s("12.00"));

    touch("slsp6"); // 阿萨姆奶茶, large 11.00
    touch("zssp2"); // 买一送一: a sold line and a free line
    EXPECT_EQ(text("bslab"), s("3"));

    OpenTicket &ticket = fixture.till().ticket();
    ticket.setCurrent(0);
    touch("LbSpeedButton27"); // "+": 2 cups
    touch("LbSpeedButton29"); // QTY
    expectOverOrderArea("GroupBox5");
    touch("SpeedButton55");   // "3": 5 cups
    touch("LbSpeedButton38"); // 打折
    expectOverOrderArea("GroupBox9");
    touch("dzsp3");           // 八折 on the selected line: 12.00 × 0.8 = 9.60 a cup

    // Before discounts: 5 × 12.00 + 11.00 + 0.00; receivable: 5 × 9.60 + 11.00.
    EXPECT_EQ(text("zjelab"), s("71.00"));
    EXPECT_EQ(text("ysjelab"), s("59.00"));
    EXPECT_EQ(text("bslab"), s("7"));
    EXPECT_EQ(ticket.line(0).additionsNote, s("/珍珠"));
    EXPECT_EQ(ticket.line(0).processNote, s("半糖/正常冰"));
    EXPECT_TRUE(fixture.prompter.messages().isEmpty());

    saveScreen("order-screen.png");
}

// A file that lacks a column the till reads is refused at start, before anybody signs in.
TEST(TillSignIn, AMissingColumnEndsTheProgramWithItsName)
{
    TillFixture fixture;
    fixture.file.exec(QStringLiteral("alter table tl_lsb rename column 收银机代码 to 旧代码"));
    fixture.file.release();
    Till &till = fixture.start(testCashier());
    EXPECT_TRUE(till.mainWindow().programEnded());
    ASSERT_EQ(fixture.prompter.messages().size(), 1);
    EXPECT_TRUE(fixture.prompter.messages().first().text.startsWith(QStringLiteral("数据库打开失败!,请检查数据库文件是否有误!\r\n")));
    EXPECT_TRUE(fixture.prompter.messages().first().text.contains(QStringLiteral("收银机代码")));
}

// What the screen shows can be read without looking at it: the pressed options as checked keys
// with their captions as accessible names, the line as text in the list model's cells.
TEST_F(TillOrderTest, AnOrderReadsBackThroughTheModelAndTheCheckedKeys)
{
    fixture.start(testCashier());
    touch("LbSpeedButton39");
    touch("dlsp1");           // 奶茶
    touch("slsp2");           // 红豆奶茶
    touch("blsp2");           // medium
    touch("jlsp1");           // 珍珠
    touch("jtsp3");           // 半糖

    QStringList checked;
    for (QAbstractButton *key : find<QWidget>("GroupBox2")->findChildren<QAbstractButton *>()) {
        if (!key->isVisible())
            continue;
        QAccessibleInterface *about = QAccessible::queryAccessibleInterface(key);
        ASSERT_NE(about, nullptr);
        EXPECT_FALSE(about->text(QAccessible::Name).isEmpty()) << key->objectName().toStdString();
        if (key->isCheckable() && key->isChecked()) {
            EXPECT_TRUE(about->state().checked);
            checked << about->text(QAccessible::Name);
        }
    }
    for (const char *name : {"blsp2", "jlsp1", "jtsp3"})
        EXPECT_TRUE(checked.contains(find(name)->text())) << name;

    touch("LbSpeedButton1");
    const QAbstractItemModel *model = fixture.till().ticketArea().lineView()->model();
    ASSERT_EQ(model->rowCount(), 1);
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column)
        cells << model->index(0, column).data().toString();
    EXPECT_EQ(cells.mid(0, 1), QStringList{s("红豆奶茶")});
    EXPECT_EQ(cells.mid(3, 2), (QStringList{s("1"), s("12.00")}));
    EXPECT_TRUE(cells.last().contains(s("珍珠")) && cells.last().contains(s("半糖"))) << cells.join(u'|').toStdString();
}
