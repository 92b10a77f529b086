/*
 * Runs whole sales on a till that the constructor signs in: an order of one tea, the payment
 * panel, the keypad and 确定, then checks labels, the emptied ticket, rows in the sales tables, the
 * printout files and prompts. setWorking copies the current settings, changes only the receipt
 * flag and printer port and writes them back, so each test picks its printing path before selling.
 * scalar queries the till's own pos connection, while fileBytes reads files beside the fixture's
 * data file and yields an empty array when one cannot be opened.
 */
#include "app/DataModule.h"
#include "app/Till.h"
#include "store/Money.h"
#include "store/RegisterState.h"
#include "support/SignedInTill.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// Selling on the assembled till: an order, 结帐, the keypad, 确定, and what the shop then holds.
class TillCheckoutTest : public ::testing::Test
{
protected:
    // Every test body begins already signed in as testCashier().
    TillCheckoutTest() { fixture.start(testCashier()); }

    // The whole Settings value is copied and only two fields are replaced, so every other setting
    // keeps its current value.
    void setWorking(bool noReceipt, const QString &port)
    {
        RegisterState::Settings settings = fixture.till().state().settings();
        settings.noReceipt = noReceipt;
        settings.printerPort = port;
        fixture.till().state().setSettings(settings);
    }
    // 红豆奶茶, medium: one 11.00 line.
    void orderOneTea()
    {
        // The four keys before LbSpeedButton1 pick the drink and its size; LbSpeedButton1 then
        // puts the line on the ticket.
        fixture.touch("LbSpeedButton39");
        fixture.touch("dlsp1");
        fixture.touch("slsp2");
        fixture.touch("blsp2");
        fixture.touch("LbSpeedButton1");
    }
    // A failed query is reported with its SQL and, like a query with no rows, yields a null
    // QVariant.
    QVariant scalar(const QString &sql)
    {
        QSqlQuery q(fixture.till().dataModule().pos());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
    QString tendered() { return fixture.find<QLineEdit>("ysjeedit1")->text(); }
    QByteArray fileBytes(const QString &name)
    {
        QFile f(QDir(fixture.file.dir()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TillFixture fixture;
};

} // namespace

TEST_F(TillCheckoutTest, SellsOneTicketFromOrderToStoredRows)
{
    setWorking(true, QString()); // no receipt: the printouts go to prn1.txt and prn2.txt
    if (qEnvironmentVariableIsSet("TEALUX_SCREENSHOT_DIR")) { // the picture shows the till's own screen size
        fixture.window().setWindowState(Qt::WindowNoState);
        fixture.window().resize(1024, 768);
        QTest::qWait(20);
    }
    orderOneTea();
    EXPECT_EQ(fixture.text("ysjelab"), s("11.00"));

    fixture.touch("LbSpeedButton30"); // 结帐
    auto *panel = fixture.find<QWidget>("GroupBox3");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_FALSE(fixture.window().toolbar()->isEnabled());
    EXPECT_FALSE(fixture.window().orderArea()->isEnabled());
    EXPECT_EQ(fixture.text("ysjelab2"), s("11.00"));
    // The tendered field starts out at the amount due.
    EXPECT_EQ(tendered(), s("11.00"));

    fixture.touch("LbSpeedButton13"); // 5 replaces the preset, a line having just been added
    fixture.touch("LbSpeedButton19"); // 0
    EXPECT_EQ(tendered(), s("50"));
    if (const QString dir = qEnvironmentVariable("TEALUX_SCREENSHOT_DIR"); !dir.isEmpty()) {
        EXPECT_TRUE(fixture.window().grab().save(QDir(dir).filePath(s("payment-panel.png"))));
    }
    fixture.touch("LbSpeedButton25"); // 确定

    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(fixture.window().toolbar()->isEnabled());
    // yslab1 to yslab3 show due, tendered and change: 50.00 − 11.00 = 39.00.
    EXPECT_EQ(fixture.text("yslab1"), s("11.00"));
    EXPECT_EQ(fixture.text("yslab2"), s("50.00"));
    EXPECT_EQ(fixture.text("yslab3"), s("39.00"));
    // The sale took the number ending 0001, so the label moves on to 0002 and the stored counter
    // to 2.
    EXPECT_EQ(fixture.text("lsb"), s("202612120002"));
    EXPECT_EQ(fixture.text("ysjelab"), s("0.00"));
    EXPECT_TRUE(fixture.till().ticket().isEmpty());

    // Rows are looked up by the number the sale was given, not by the one now shown.
    const QString number = s("'202612120001'");
    EXPECT_EQ(scalar(s("select count(*) from tl_sales where 流水号=") + number).toInt(), 1);
    EXPECT_EQ(scalar(s("select 名称 from tl_sales where 流水号=") + number).toString(), s("红豆奶茶"));
    // Money::fromStored converts the stored column before it is formatted with two decimals.
    EXPECT_EQ(Money::fromStored(scalar(s("select 已收金额 from tl_sales002 where 流水号=") + number)).toString2(),
              s("50.00"));
    EXPECT_EQ(scalar(s("select 上传标志 from tl_lsb002 where 流水号=") + number).toString(), s("F"));
    EXPECT_EQ(scalar(s("select 流水号 from tl_lsb")).toInt(), 2);
    // prn1.txt must begin with these five bytes and prn2.txt end with the four below; the bytes
    // are compared as they are.
    EXPECT_TRUE(fileBytes(s("prn1.txt")).startsWith(QByteArray("\x1b\x70\x00\x3c\xe1", 5)));
    // The README shows a printed receipt: kept, when asked, beside the screenshots.
    if (const QString dir = qEnvironmentVariable("TEALUX_SCREENSHOT_DIR"); !dir.isEmpty())
        QFile::copy(QDir(fixture.file.dir()).filePath(s("prn1.txt")), QDir(dir).filePath(s("receipt-prn1.bin")));
    EXPECT_TRUE(fileBytes(s("prn2.txt")).endsWith(QByteArray("\x1d\x56\x42\x00", 4)));
    // Status panel 4 stays empty and no save-error prompt appears on this path, unlike the
    // failing-printer test below.
    EXPECT_TRUE(fixture.window().statusPanel(4)->text().isEmpty());
    EXPECT_TRUE(fixture.prompter.texts().filter(s("数据保存错误")).isEmpty());

    // The shift's report counts it: with no receipts it goes to money.txt, a port still required.
    setWorking(true, s("LPT1"));
    // Printing the report from the cashier group writes money.txt, since receipts are off and LPT1
    // passes the port check.
    fixture.touch("LbSpeedButton37");
    fixture.touch("SpeedButton62");
    const QByteArray report = fileBytes(s("money.txt"));
    // The sold 11.00 appears right-aligned in an eleven-character field: six spaces and five
    // characters.
    EXPECT_TRUE(report.contains(QByteArray("      11.00"))) << report.toStdString();
}

TEST_F(TillCheckoutTest, RefusalsKeepThePanelAndTheTicket)
{
    // With receipts on and no port, 确定 is refused with only the port prompt.
    setWorking(false, QString());
    orderOneTea();
    fixture.prompter.clear();
    fixture.touch("LbSpeedButton30");
    fixture.touch("LbSpeedButton25");
    EXPECT_EQ(fixture.prompter.texts(), QStringList{s("请在系统设置中选择有效的打印端口")});

    setWorking(true, QString());
    fixture.touch("LbSpeedButton24"); // 10 against 11.00
    fixture.touch("LbSpeedButton25");
    // A short payment keeps the panel open and the line on the ticket, and writes no row to
    // tl_sales002.
    EXPECT_EQ(fixture.prompter.texts().last(), s("金额不过,请付满金额!"));
    EXPECT_TRUE(fixture.find<QWidget>("GroupBox3")->isVisible());
    EXPECT_EQ(fixture.till().ticket().size(), 1);
    EXPECT_EQ(scalar(s("select count(*) from tl_sales002")).toInt(), 0);

    // 取消 closes the panel and gives back the order area but keeps the ticket for another try.
    fixture.touch("LbSpeedButton26"); // 取消
    EXPECT_FALSE(fixture.find<QWidget>("GroupBox3")->isVisible());
    EXPECT_TRUE(fixture.window().orderArea()->isEnabled());
    EXPECT_EQ(fixture.till().ticket().size(), 1);
}

// An unplugged printer never costs the sale: it is stored, numbered on, and the bar says so.
TEST_F(TillCheckoutTest, APrinterThatFailsKeepsTheSaleAndLeavesANote)
{
    // A Setup.ini beside the data file maps LPT1 to a device path that does not exist, so the
    // print step fails.
    QFile ini(QDir(fixture.file.dir()).filePath(s("Setup.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[\xb4\xf2\xd3\xa1\xc9\xe8\xd6\xc3]\r\nLPT1=/nonexistent/lp0\r\n"); // [打印设置] in GBK
    ini.close();
    // Receipts on with port LPT1, so this sale does try to print.
    setWorking(false, s("LPT1"));
    orderOneTea();
    fixture.touch("LbSpeedButton30");
    fixture.touch("LbSpeedButton25");
    // The sale still completes: the number moves on, one tl_sales002 row is written, and status
    // panel 4 carries a note.
    EXPECT_EQ(fixture.text("lsb"), s("202612120002"));
    EXPECT_EQ(scalar(s("select count(*) from tl_sales002")).toInt(), 1);
    EXPECT_FALSE(fixture.window().statusPanel(4)->text().isEmpty());
}
