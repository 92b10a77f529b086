/*
 * Runs the whole till against its own fresh database on the shared test PostgreSQL server. For
 * each test it writes the till's connection file for that database, signs in the test cashier, and
 * then drives the screens by touching buttons by name. Results are checked two ways: what reached
 * the server is read back through psql, and what the cashier saw comes from the scripted prompter
 * and the status panel.
 */
#include "app/DataModule.h"
#include "app/Till.h"
#include "store/GbkText.h"
#include "store/RegisterState.h"
#include "support/PgServer.h"
#include "support/SignedInTill.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// The assembled till against a real back office: the menu comes in, changes follow, sales go out.
class TillBackOfficeTest : public ::testing::Test
{
protected:
    // db is declared before fixture, so the database exists before the till fixture is built. The
    // fixture's constructor has already moved the working directory to its register file's folder.
    TillBackOfficeTest() : db(PgServer::instance().createDatabase())
    {
        const PgServer &pg = PgServer::instance();
        // The connection file is written in GBK and must exist before start(), because the till
        // reads it while starting. It points the till at this server, port, user and test
        // database.
        const QString ini = s("[数据库设置]\r\n服务器地址=%1\r\n服务器端口=%2\r\n服务器用户名=%3\r\n服务器连接=\r\n"
                              "服务器数据库=%4\r\n登录方式1=1\r\nODBC驱动=PostgreSQL Unicode\r\n")
                                .arg(pg.host())
                                .arg(pg.port())
                                .arg(pg.user(), db);
        QFile file(QDir(fixture.file.dir()).filePath(s("Setup.ini")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Gbk::encode(ini));
        file.close();
        fixture.start(testCashier());
        // Drops the sign-in's messages, so each test sees only the prompts it caused.
        fixture.prompter.clear();
    }

    // Opens the settings group, touches one data command in it and closes the group again, so each
    // call returns to the screen it started from.
    void dataCommand(const char *name)
    {
        fixture.touch("LbSpeedButton40"); // 系统设置
        fixture.touch(name);
        fixture.touch("SpeedButton40");   // 确定 closes the group
    }
    QString productCaptions()
    {
        fixture.touch("LbSpeedButton39");
        fixture.touch("dlsp1");
        QStringList captions;
        // Gathers the captions of the visible keys slsp1 to slsp25 on the first category, joined
        // by commas, so a test can look for a product name in one string.
        for (int k = 1; k <= 25; ++k) {
            auto *key = fixture.find<QPushButton>(QStringLiteral("slsp%1").arg(k).toLatin1().constData());
            if (key->isVisible())
                captions << key->text();
        }
        return captions.join(QLatin1Char(','));
    }

    QString db;
    TillFixture fixture;
};

} // namespace

TEST_F(TillBackOfficeTest, ConnectReceiveUpdateThenTheMenuShowsWhatArrived)
{
    // The product is put on the server before the initial receive, so it can reach the till only
    // through that receive.
    PgServer::instance().exec(db, s("insert into tl_500(编码,名称,类别,大杯价,中杯价,小杯价) "
                                    "values('0101090','桂花奶茶','01',16,14,12)"));
    dataCommand("SpeedButton58"); // 连接服务器
    EXPECT_EQ(fixture.till().state().networkStatus(), s("网络"));
    EXPECT_TRUE(fixture.prompter.texts().isEmpty()) << fixture.prompter.texts().join(u'|').toStdString();

    dataCommand("SpeedButton59"); // 初始档案接收, confirmed
    EXPECT_EQ(fixture.prompter.texts(),
              (QStringList{s("确定要进行初始档案接收!"), s("基本信息档案开始接收"), s("接收完成")}));
    EXPECT_TRUE(productCaptions().contains(s("桂花奶茶")));

    // The second product comes with a change row in tl_datas, which the update command acts on; it
    // arrives without another initial receive.
    PgServer::instance().exec(db, s("insert into tl_500(编码,名称,类别,大杯价) values('0101091','雪顶奶茶','01',18);"
                                    "insert into tl_datas(类型,商品编码,操作) values('02','0101091','01')"));
    fixture.prompter.clear();
    dataCommand("SpeedButton60"); // 数据更新
    EXPECT_EQ(fixture.prompter.texts(), QStringList{s("接收完成")});
    EXPECT_TRUE(fixture.window().statusPanel(4)->text().startsWith(s("更新时间:")));
    EXPECT_TRUE(productCaptions().contains(s("雪顶奶茶")));
}

TEST_F(TillBackOfficeTest, ASaleWithRealTimeUploadReachesTheServer)
{
    // With no receipt and real-time upload on, finishing the sale sends it to the server straight
    // away.
    RegisterState::Settings settings = fixture.till().state().settings();
    settings.noReceipt = true;
    settings.realtimeUpload = true;
    fixture.till().state().setSettings(settings);
    dataCommand("SpeedButton58");
    ASSERT_EQ(fixture.till().state().networkStatus(), s("网络"));

    fixture.touch("LbSpeedButton39");
    fixture.touch("dlsp1");
    fixture.touch("slsp2");
    fixture.touch("blsp2");
    fixture.touch("LbSpeedButton1");
    fixture.touch("LbSpeedButton30");
    fixture.touch("LbSpeedButton25");

    const PgServer &pg = PgServer::instance();
    EXPECT_EQ(pg.query(db, s("select 流水号 from tl_sales002")).trimmed(), s("202612120001"));
    EXPECT_EQ(pg.query(db, s("select 名称 from tl_sales")).trimmed(), s("红豆奶茶"));
    EXPECT_EQ(fixture.till().dataModule().pos().isOpen(), true);
}

// A server that refuses the sale keeps it for the next upload, and the cashier is told without a box.
TEST_F(TillBackOfficeTest, AFailedRealTimeUploadKeepsTheTicketAndLeavesANote)
{
    RegisterState::Settings settings = fixture.till().state().settings();
    settings.noReceipt = true;
    settings.realtimeUpload = true;
    fixture.till().state().setSettings(settings);
    dataCommand("SpeedButton58");
    ASSERT_EQ(fixture.till().state().networkStatus(), s("网络"));
    // Dropping the sales header table after connecting makes the upload fail on the server while
    // the till stays online.
    PgServer::instance().exec(db, s("drop table tl_sales002"));

    fixture.touch("LbSpeedButton39");
    fixture.touch("dlsp1");
    fixture.touch("slsp2");
    fixture.touch("blsp2");
    fixture.touch("LbSpeedButton1");
    fixture.touch("LbSpeedButton30");
    fixture.touch("LbSpeedButton25");

    EXPECT_EQ(fixture.text("lsb"), s("202612120002")) << "the sale is stored";
    // Nothing of the sale reaches tl_sales either, although that table still exists.
    EXPECT_EQ(PgServer::instance().query(db, s("select count(*) from tl_sales")).trimmed(), s("0"));
    EXPECT_TRUE(fixture.window().statusPanel(4)->text().contains(s("下次上传")));
    QSqlQuery flag(fixture.till().dataModule().pos());
    ASSERT_TRUE(flag.exec(s("select 上传标志 from tl_lsb002")) && flag.next());
    EXPECT_EQ(flag.value(0).toString(), s("F"));
}
