/*
 * Exercises Receive::run, which copies the back office's master tables from a PostgreSQL database
 * into the local file, against a demo back office created fresh for each test. Each test shapes
 * the back-office data through pg() before a run and then reads the local file back. The checks
 * cover row counts for each MasterTables::receiveOrder entry, order by rowid, money held as stored
 * units, text cut to local column widths, keys containing quotes, and the log mark kept in
 * pos_datas. The failure tests compare local.dump() before and after a run to show that a refused
 * or interrupted receive leaves the local file unchanged.
 */
#include "support/BackOfficeFixture.h"
#include "support/PgServer.h"
#include "support/TestDatabase.h"

#include "store/Money.h"
#include "store/Schema.h"
#include "store/SqlStatement.h"
#include "sync/MasterTable.h"
#include "sync/Receive.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// Reads a literal as UTF-8; every Chinese table name, column name and expected text below goes
// through it.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }


// Each test gets a fresh demo back-office database, named in db, and its own local demo file, so a
// receive must replace rows already there rather than fill empty tables.
class ReceiveTest : public BackOfficeFixture
{
protected:
    void SetUp() override
    {
        db = pg().createDatabase(PgServer::Content::Demo);
    }
    // Row count of a back-office table, as the text the server returns; callers compare it with
    // local counts turned to strings.
    QString count(const QString &table) { return pg().query(db, QStringLiteral("select count(*) from ") + table); }

    TestDatabase local{TestDatabase::Content::Demo};
};

TEST_F(ReceiveTest, WholeDemoReplacesEveryMasterTableInOrder)
{
    QStringList started;
    // The callback collects each progress text; the run announces one start for the whole set of
    // master tables.
    const SyncOutcome outcome =
        Receive::run(backOffice(), local.db(), [&](const QString &text) { started << text; });
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_EQ(outcome.message, s("接收完成"));
    EXPECT_EQ(started, QStringList{s("基本信息档案开始接收")});

    for (const MasterTable &t : MasterTables::receiveOrder()) {
        // A master table with no back-office source must end empty locally, so the count to match
        // is 0.
        const QString expected = t.source.isEmpty() ? QStringLiteral("0") : count(t.source);
        EXPECT_EQ(local.scalar(QStringLiteral("select count(*) from ") + t.local).toString(), expected) << t.local.toStdString();
    }
    // Read back in the back office's order, values exact, nulls kept, no promotion left.
    EXPECT_EQ(local.scalar(s("select group_concat(id) from (select id from tl_001 order by rowid)")).toString(),
              QStringLiteral("1,2,3,4,5,6,7,8"));
    EXPECT_EQ(local.scalar(s("select group_concat(useid) from (select useid from pos_login order by rowid)")).toString(),
              QStringLiteral("101,102"));
    // 120000 units stand for 12.0000 under the ten-thousandth scale the other tests trace, where
    // 13.5 becomes 135000.
    EXPECT_EQ(local.scalar(s("select 大杯量价 from tl_012 where 编码='0101001'")).toLongLong(), 120000);
    EXPECT_TRUE(local.scalar(s("select 小杯量价 from tl_012 where 编码='0101003'")).isNull());
    EXPECT_EQ(local.scalar(s("select 类别代码 from tl_012 where 编码='0301002'")).toString(), s("03"));
    EXPECT_EQ(local.scalar(s("select 中杯成本 from tl_012_1 where id=2")).toLongLong(), 35000);
    EXPECT_EQ(local.scalar(s("select 打折值 from tl_105 where 编码='02'")).toLongLong(), 8800);
    EXPECT_EQ(local.scalar(s("select count(*) from tl_012 where 促销类型 is not null")).toInt(), 0);
    // pos_datas must hold exactly one row, the mark, so group_concat yields just its id; that id
    // must equal the back office's highest log id.
    EXPECT_EQ(local.scalar(s("select group_concat(coalesce(id,'null')) from pos_datas")).toString(),
              pg().query(db, s("select max(id) from tl_datas")));
}

TEST_F(ReceiveTest, EmptyBackOfficeTablesLeaveEmptyLocalTablesAndANullMark)
{
    // Emptying the log table tl_datas as well as tl_106 leaves the mark no id to take.
    pg().exec(db, s("delete from tl_106; delete from tl_datas;"));
    const SyncOutcome outcome = Receive::run(backOffice(), local.db());
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_EQ(local.scalar(s("select count(*) from tl_106")).toInt(), 0);
    // The mark row is still written, with a null id, rather than left out.
    EXPECT_EQ(local.scalar(s("select count(*) from pos_datas")).toInt(), 1);
    EXPECT_TRUE(local.scalar(s("select id from pos_datas")).isNull());
}

TEST_F(ReceiveTest, ValuesAreFittedToTheLocalColumns)
{
    // Widening the back-office columns lets values longer or finer than the local columns reach
    // the receive.
    pg().exec(db, s("alter table tl_500 alter column 大杯价 type numeric(18,6);"
                    "alter table tl_500 alter column 名称 type varchar(200);"));
    const QString longName = QString(30, QChar(0x8336)); // 30 × 茶: 60 GBK bytes
    struct Case
    {
        const char *code;
        QString name;
        const char *price;
        // Names are cut to whole characters within 50 GBK bytes: 30 two-byte characters keep 25
        // (50 bytes), while A plus 30 keeps A plus 24 (49 bytes), since a 25th would need 51.
        QString expectedName;
        // Money units at four decimals, rounded half to even: 12.34565 becomes 123456 (6 is even),
        // 12.34575 becomes 123458, 0.00005 becomes 0, and -3.999999 becomes -40000.
        qlonglong expectedUnits;
    } cases[] = {
        {"9000001", longName, "12.34565", QString(25, QChar(0x8336)), 123456},  // tie goes to even
        {"9000002", s("A") + longName, "12.34575", s("A") + QString(24, QChar(0x8336)), 123458},
        {"9000003", s("O'Neil 奶茶"), "0.00005", s("O'Neil 奶茶"), 0},
        {"9000004", s("杯"), "-3.999999", s("杯"), -40000},
    };
    // Quotes in the name are doubled for the SQL literal, so O'Neil reaches the back office as
    // written.
    for (const Case &c : cases)
        pg().exec(db, s("insert into tl_500(编码,名称,类别,大杯价) values('%1','%2','01',%3)")
                          .arg(s(c.code), QString(c.name).replace(QLatin1Char('\''), QStringLiteral("''")), s(c.price)));

    const SyncOutcome outcome = Receive::run(backOffice(), local.db());
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    for (const Case &c : cases) {
        // Products written to tl_500 are read back from tl_012 by code: the name and the 大杯量价
        // price.
        SqlStatement q(local.db(), s("select 名称,大杯量价 from tl_012 where 编码=:编码"));
        q.bind(s("编码"), s(c.code)).exec();
        ASSERT_TRUE(q.next()) << c.code;
        EXPECT_EQ(q.value(0).toString(), c.expectedName) << c.code;
        EXPECT_EQ(q.value(1).toLongLong(), c.expectedUnits) << c.code;
    }
}

TEST_F(ReceiveTest, AKeyWithAQuoteIsTakenAsItself)
{
    // Keys holding quotes, one shaped like an SQL condition, must pass through the receive as
    // plain values: each arrives exactly, matches no other row and breaks no statement.
    pg().exec(db, s("insert into cs_ma005(id,类别代码,大类名称) values(99,'9''9','引号');"
                    "insert into tl_500(编码,名称,类别,大杯价) values('1'' or ''1''=''1','引号茶','9''9',9);"
                    "insert into tl_poslogin(useid,usename,usepass) values('1''0','引号','x''y');"));
    const SyncOutcome outcome = Receive::run(backOffice(), local.db());
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_EQ(local.scalar(s("select 类别代码 from tl_012 where 名称='引号茶'")).toString(), s("9'9"));
    EXPECT_EQ(local.scalar(s("select 编码 from tl_012 where 名称='引号茶'")).toString(), s("1' or '1'='1"));
    EXPECT_EQ(local.scalar(s("select usepass from pos_login where useid='1''0'")).toString(), s("x'y"));
}

TEST_F(ReceiveTest, ARowTheLocalStoreCannotTakeFailsTheWholeReceiveNamingIt)
{
    // Each case adds one back-office row too long for a local column: a 14-character code, an
    // 11-character category, or a six-character Chinese user id. The message must name that row's
    // key.
    struct Case
    {
        const char *sql;
        const char *named;
    } cases[] = {
        {"insert into tl_500(编码,名称,类别) values('12345678901234','长编码','01')", "12345678901234"},
        {"insert into tl_500(编码,名称,类别) values('9000009','长类别','01234567890')", "9000009"},
        {"insert into tl_poslogin(useid,usename) values('甲乙丙丁戊己','长工号')", "甲乙丙丁戊己"},
    };
    for (const Case &c : cases) {
        // A fresh database per case keeps one bad row from leaking into the next case.
        const QString target = pg().createDatabase(PgServer::Content::Demo);
        pg().exec(target, s(c.sql));
        const QString before = local.dump();
        // Each run opens its own connection under a new name, numbered by the list's size, so no
        // name repeats.
        connections << QStringLiteral("refused_%1").arg(connections.size());
        const SyncOutcome outcome = Receive::run(pg().open(connections.last(), target), local.db());
        EXPECT_FALSE(outcome.ok()) << c.sql;
        // The message begins with the fixed receive-error line and CRLF, and the key of the bad
        // row follows.
        EXPECT_TRUE(outcome.message.startsWith(s("对不起，数据接收出错,请检查网络通讯!\r\n"))) << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.contains(s(c.named))) << outcome.message.toStdString();
        EXPECT_EQ(outcome.icon, Prompter::Icon::Information);
        // The dump must match the one taken before the run: a refused row rolls back every table,
        // not only its own.
        EXPECT_EQ(local.dump(), before) << c.sql;
    }
}

// The server ends the session (or fails) part-way through the processing costs, the eleventh table.
TEST_F(ReceiveTest, ASessionEndedMidwayLeavesTheFileAsItWasAndTheNextRunSucceeds)
{
    // One failure ends the server session and the other raises an error inside the server; both
    // must leave the local file as it was.
    const char *failures[] = {"perform pg_terminate_backend(pg_backend_pid())", "raise exception 'disk on fire'"};
    for (const char *failure : failures) {
        const QString target = pg().createDatabase(PgServer::Content::Demo);
        // tl_501 is replaced by a view with the same columns whose fail_at call fails on the row
        // with id 30, so the receive breaks inside that table after the earlier tables were read.
        pg().exec(target, s("alter table tl_501 rename to tl_501_rows;"
                            "create function fail_at(n integer) returns integer language plpgsql volatile as $$ "
                            "begin if n = 30 then %1; end if; return n; end $$;"
                            "create view tl_501 as select fail_at(id) as id,编码,加工状态,大杯成本,中杯成本,小杯成本 "
                            "from tl_501_rows;")
                              .arg(s(failure)));
        const QString before = local.dump();
        connections << QStringLiteral("midway_%1").arg(connections.size());
        const SyncOutcome broken = Receive::run(pg().open(connections.last(), target), local.db());
        EXPECT_FALSE(broken.ok()) << failure;
        EXPECT_EQ(local.dump(), before) << failure;

        // Putting the table back lets the next run on the same database read every row.
        pg().exec(target, s("drop view tl_501; alter table tl_501_rows rename to tl_501;"));
        connections << QStringLiteral("midway_%1").arg(connections.size());
        const SyncOutcome next = Receive::run(pg().open(connections.last(), target), local.db());
        EXPECT_TRUE(next.ok()) << next.error.toStdString();
        // tl_012_1 receives tl_501's rows; a count of 60 shows the whole table arrived after the
        // broken attempt.
        EXPECT_EQ(local.scalar(s("select count(*) from tl_012_1")).toInt(), 60);
    }
}

} // namespace
