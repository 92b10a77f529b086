/*
 * Tests Update::run, which applies the back office's change log tl_datas to a local file that has
 * already received the demo, one run at a time. Each test writes back-office rows through bo(),
 * logs a change with logChange(), calls update() and reads the local result with localValue or
 * scalar. The position reached is kept as rows of pos_datas. The cases cover each change type's
 * add, change and delete, several changes to one key in one run, adds that meet an existing row,
 * log rows that name nothing, promotion changes, and a run broken by the server that must leave
 * the file unchanged.
 */
#include "support/BackOfficeFixture.h"
#include "support/PgServer.h"
#include "support/TestDatabase.h"

#include "store/Schema.h"
#include "store/SqlStatement.h"
#include "sync/Receive.h"
#include "sync/Update.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }


// A register that has received the demo back office, so its position is the demo log's end.
class UpdateTest : public BackOfficeFixture
{
protected:
    // SetUp asserts that the receive succeeded; without it every update would start from an empty
    // file.
    void SetUp() override
    {
        db = pg().createDatabase(PgServer::Content::Demo);
        ASSERT_TRUE(Receive::run(backOffice(), local.db()).ok());
    }
    void bo(const QString &sql) { pg().exec(db, sql); }
    void logChange(const QString &type, const QString &key, const QString &operation, const QString &key2 = {})
    {
        // Wraps a value as an SQL string literal with embedded quotes doubled, so a key like A'1
        // is logged as written.
        auto lit = [](const QString &v) -> QString { return QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); };
        // An empty key2 is written as SQL null rather than as an empty string.
        bo(s("insert into tl_datas(类型,商品编码,编码2,操作) values(%1,%2,%3,%4)")
               .arg(lit(type), lit(key), key2.isEmpty() ? QStringLiteral("null") : lit(key2), lit(operation)));
    }
    UpdateOutcome update() { return Update::run(backOffice(), local.db()); }
    QVariant localValue(const QString &sql, const QString &key)
    {
        SqlStatement q(local.db(), sql);
        q.bind(QStringLiteral("key"), key).exec();
        // An invalid QVariant means no local row has the key, which the delete checks rely on.
        return q.next() ? q.value(0) : QVariant();
    }

    // The file starts empty; SetUp's receive fills it.
    TestDatabase local{TestDatabase::Content::Empty};
};

// For each family: an add, a change and a delete of one key, each through its own run.
TEST_F(UpdateTest, EveryTypeAddsChangesAndDeletesItsRow)
{
    struct Case
    {
        // Change type code written to the log; type 10, promotions, has its own tests.
        const char *type;
        const char *key;
        const char *add;     // back-office insert
        const char *change;  // back-office update
        const char *remove;  // back-office delete
        const char *read;    // local value, :key
        // Expected local values after the add and after the change. Money is in ten-thousandths,
        // so 13.5 becomes 135000 and 4.1234 becomes 41234.
        QVariant added;
        QVariant changed;
    } cases[] = {
        {"01", "50", "insert into cs_ma005(id,类别代码,大类名称) values(50,'50','季节')",
         "update cs_ma005 set 大类名称='冬季' where id=50", "delete from cs_ma005 where id=50",
         "select 大类名称 from tl_001 where id=:key", s("季节"), s("冬季")},
        {"02", "A'1", "insert into tl_500(编码,名称,类别,大杯价) values('A''1','桂花乌龙','04',13.5)",
         "update tl_500 set 大杯价=14.25 where 编码='A''1'", "delete from tl_500 where 编码='A''1'",
         "select 大杯量价 from tl_012 where 编码=:key", 135000, 142500},
        {"03", "103", "insert into tl_poslogin(useid,usename,usepass) values('103','李四','789')",
         "update tl_poslogin set usepass='000' where useid='103'", "delete from tl_poslogin where useid='103'",
         "select usepass from pos_login where useid=:key", s("789"), s("000")},
        {"04", "09", "insert into tl_101 values('09','超大杯')", "update tl_101 set 杯量='特大杯' where 编码='09'",
         "delete from tl_101 where 编码='09'", "select 杯量 from tl_101 where 编码=:key", s("超大杯"), s("特大杯")},
        {"05", "09", "insert into tl_102 values('09','冰镇')", "update tl_102 set 加工温度='冰爽' where 编码='09'",
         "delete from tl_102 where 编码='09'", "select 加工温度 from tl_102 where 编码=:key", s("冰镇"), s("冰爽")},
        {"06", "09", "insert into tl_103 values('09','微糖')", "update tl_103 set 糖量='一分糖' where 编码='09'",
         "delete from tl_103 where 编码='09'", "select 糖量 from tl_103 where 编码=:key", s("微糖"), s("一分糖")},
        {"07", "09", "insert into tl_104 values('09','碎冰')", "update tl_104 set 加冰度='沙冰' where 编码='09'",
         "delete from tl_104 where 编码='09'", "select 加冰度 from tl_104 where 编码=:key", s("碎冰"), s("沙冰")},
        {"08", "99", "insert into tl_013 values('99','奥利奥',3,1,1,1,'M99')",
         "update tl_013 set 售价=3.5 where 编码='99'", "delete from tl_013 where 编码='99'",
         "select 售价 from tl_013 where 编码=:key", 30000, 35000},
        {"09", "500", "insert into tl_501 values(500,'0101001','温加工',4,3,2)",
         "update tl_501 set 大杯成本=4.1234 where id=500", "delete from tl_501 where id=500",
         "select 大杯成本 from tl_012_1 where id=:key", 40000, 41234},
        {"11", "09", "insert into tl_105 values('09','周年庆',0.85,'','全场')",
         "update tl_105 set 打折值=0.75 where 编码='09'", "delete from tl_105 where 编码='09'",
         "select 打折值 from tl_105 where 编码=:key", 8500, 7500},
        {"12", "09", "insert into tl_106 values('09','买三送一',3,1,'')",
         "update tl_106 set 赠送量=2 where 编码='09'", "delete from tl_106 where 编码='09'",
         "select 赠送量 from tl_106 where 编码=:key", 10000, 20000},
        {"13", "09", "insert into tl_108 values('09','淡奶')", "update tl_108 set 奶味='炼乳' where 编码='09'",
         "delete from tl_108 where 编码='09'", "select 奶味 from tl_108 where 编码=:key", s("淡奶"), s("炼乳")},
        {"14", "09", "insert into tl_109 values('09','加急')", "update tl_109 set 加工说明='外卖' where 编码='09'",
         "delete from tl_109 where 编码='09'", "select 加工说明 from tl_109 where 编码=:key", s("加急"), s("外卖")},
    };
    for (const Case &c : cases) {
        const QString type = s(c.type), key = s(c.key);
        // Categories (type 01) are logged by 编码2 with no product code; every other type is logged
        // by 商品编码.
        const QString key1 = type == QStringLiteral("01") ? QString() : key;
        const QString key2 = type == QStringLiteral("01") ? key : QString();
        SCOPED_TRACE(c.type);

        // Operation 01 adds, 02 changes and 03 deletes, each followed by its own run so each step
        // is checked alone.
        bo(s(c.add));
        logChange(type, key1, QStringLiteral("01"), key2);
        ASSERT_TRUE(update().ok());
        EXPECT_EQ(localValue(s(c.read), key), c.added);

        bo(s(c.change));
        logChange(type, key1, QStringLiteral("02"), key2);
        ASSERT_TRUE(update().ok());
        EXPECT_EQ(localValue(s(c.read), key), c.changed);

        bo(s(c.remove));
        logChange(type, key1, QStringLiteral("03"), key2);
        ASSERT_TRUE(update().ok());
        // After the delete the local row must be gone, not merely blanked.
        EXPECT_FALSE(localValue(s(c.read), key).isValid());
    }
    // After all runs the mark holds the back office's highest log id.
    EXPECT_EQ(local.scalar(QStringLiteral("select max(id) from pos_datas")).toString(),
              pg().query(db, QStringLiteral("select max(id) from tl_datas")));
}

TEST_F(UpdateTest, AddChangeAndDeleteOfOneKeyInOneRunEndDeleted)
{
    // The back-office row stays in place, yet the local row still ends deleted: the three log rows
    // are applied in order and the delete comes last.
    bo(s("insert into tl_500(编码,名称,类别,大杯价) values('0901001','桂花乌龙','04',13)"));
    logChange(QStringLiteral("02"), QStringLiteral("0901001"), QStringLiteral("01"));
    logChange(QStringLiteral("02"), QStringLiteral("0901001"), QStringLiteral("02"));
    logChange(QStringLiteral("02"), QStringLiteral("0901001"), QStringLiteral("03"));
    const UpdateOutcome outcome = update();
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    // changes counts the log rows taken, 3 here, not the rows written locally.
    EXPECT_EQ(outcome.changes, 3);
    EXPECT_FALSE(localValue(s("select 名称 from tl_012 where 编码=:key"), QStringLiteral("0901001")).isValid());
    // Each log row is copied into pos_datas in id order; ids above 1 are the ones this test
    // logged, the demo's own being 1.
    EXPECT_EQ(local.scalar(s("select group_concat(操作) from (select 操作 from pos_datas where id>1 order by id)")).toString(),
              QStringLiteral("01,02,03"));
}

TEST_F(UpdateTest, AnAddedProductThatExistsIsUpdatedInPlaceKeepingItsPromotion)
{
    // A local promotion is set on the product first, so the add must update the existing row in
    // place rather than replace it.
    local.exec(s("update tl_012 set 促销类型='11',大杯促销价=90000,促销起始日期='2026-12-01' where 编码='0101001'"));
    bo(s("update tl_500 set 名称='招牌珍珠奶茶' where 编码='0101001'"));
    bo(s("update cs_ma005 set 大类名称='经典奶茶' where id=1"));
    logChange(QStringLiteral("02"), QStringLiteral("0101001"), QStringLiteral("01"));
    // Category 1 is re-added through 编码2.
    logChange(QStringLiteral("01"), QString(), QStringLiteral("01"), QStringLiteral("1"));
    ASSERT_TRUE(update().ok());
    SqlStatement q(local.db(), s("select 名称,促销类型,大杯促销价,促销起始日期 from tl_012 where 编码='0101001'"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), s("招牌珍珠奶茶"));
    EXPECT_EQ(q.value(1).toString(), s("11"));
    EXPECT_EQ(q.value(2).toLongLong(), 90000);
    EXPECT_EQ(q.value(3).toString(), s("2026-12-01"));
    EXPECT_EQ(local.scalar(s("select count(*) from tl_012 where 编码='0101001'")).toInt(), 1);
    // A category is replaced: one row, new values, at the end.
    EXPECT_EQ(local.scalar(s("select count(*) from tl_001 where id=1")).toInt(), 1);
    // rowid order shows the category row was written again, unlike the product, whose promotion
    // survived.
    EXPECT_EQ(local.scalar(s("select id from tl_001 order by rowid desc limit 1")).toInt(), 1);
    EXPECT_EQ(local.scalar(s("select 大类名称 from tl_001 where id=1")).toString(), s("经典奶茶"));
}

TEST_F(UpdateTest, ChangesThatNameNothingOnlyMoveThePosition)
{
    struct Change
    {
        const char *type;
        const char *key;
        const char *operation;
    } changes[] = {
        {"15", "0101001", "01"},  // unknown type
        {"1", "0101001", "03"},   // a type written as 1
        {"02 ", "0101001", "03"}, // trailing blank
        {"02", "0101001", "04"},  // unknown operation
        {"02", "0101001", "3"},
        {"10", "CX0001", "01"},   // promotions change only by "02"
        {"02", "NOSUCH", "02"},   // change of a key the register lacks
        {"02", "NOSUCH", "01"},   // add of a key the back office lacks
        {"09", "abc", "01"},      // no number for a numbered table
    };
    for (const Change &c : changes)
        logChange(s(c.type), s(c.key), s(c.operation));
    // This promotion's only product is one the register lacks, so the change is taken but sets
    // nothing.
    bo(s("insert into tl_503 values('CX0009','2026-12-01','2026-12-31');"
         "insert into tl_504 values('CX0009','NOSUCH',1,1,1);"));
    logChange(QStringLiteral("10"), QStringLiteral("CX0009"), QStringLiteral("02"));

    // pos_datas is left out of the dump, since the log copy is the one thing these changes alter.
    const QStringList logTable{QStringLiteral("pos_datas")};
    const QString before = local.dump(logTable);
    const UpdateOutcome outcome = update();
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    // Nine changes plus the promotion are each counted, though none wrote anything.
    EXPECT_EQ(outcome.changes, int(std::size(changes)) + 1);
    EXPECT_EQ(local.dump(logTable), before);
    // The mark row from the receive plus one copied row per log entry gives 1 + 9 + 1 = 11.
    EXPECT_EQ(local.scalar(QStringLiteral("select count(*) from pos_datas")).toInt(), int(std::size(changes)) + 2);

    // A second run finds no log rows past the mark.
    const UpdateOutcome again = update();
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(again.changes, 0) << "copied rows are not seen again";
    EXPECT_EQ(again.message, s("接收完成"));
    EXPECT_TRUE(again.statusText.startsWith(s("更新时间:")));
}

TEST_F(UpdateTest, APromotionChangeSetsItsProductsFromAMarkWithoutId)
{
    // After a receive from an empty log the mark holds no id: every change is applied.
    local.exec(QStringLiteral("delete from pos_datas"));
    // A single mark row with a null id stands for a receive from an empty log, so the update
    // starts from the first log row, the demo's own included.
    local.exec(QStringLiteral("insert into pos_datas(id) values(null)"));
    bo(s("insert into tl_503 values('CX0002','2026-12-10','2026-12-20 00:00:00');"
         "insert into tl_504 values('CX0002','0301002',16.5,14.125,null),('CX0002','NOSUCH',1,1,1);"));
    logChange(QStringLiteral("10"), QStringLiteral("CX0002"), QStringLiteral("02"));
    ASSERT_TRUE(update().ok());

    struct Expect
    {
        const char *code;
        QVariant large, medium, small;
        const char *from;
    } expects[] = {
        {"0101001", 100000, 80000, 0, nullptr},            // the demo's own change, id 1
        {"0301002", 165000, 141250, QVariant(), "2026-12-10"},
    };
    // 0101001 takes its prices from the demo's own log row, id 1, which is applied because the
    // mark had no id; its dates are not checked.
    for (const Expect &e : expects) {
        SqlStatement q(local.db(), s("select 大杯促销价,中杯促销价,小杯促销价,促销类型,促销起始日期,促销终止日期 from tl_012 "
                                     "where 编码=:key"));
        q.bind(QStringLiteral("key"), s(e.code)).exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).isNull() ? QVariant() : QVariant(q.value(0).toLongLong()), e.large) << e.code;
        EXPECT_EQ(q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toLongLong()), e.medium) << e.code;
        EXPECT_EQ(q.value(2).isNull() ? QVariant() : QVariant(q.value(2).toLongLong()), e.small) << e.code;
        EXPECT_EQ(q.value(3).toString(), s("11"));
        if (e.from) {
            EXPECT_EQ(q.value(4).toString(), s(e.from));
            // The end value arrives without its time part.
            EXPECT_EQ(q.value(5).toString(), s("2026-12-20"));
        }
    }
    // Promotions are applied to product rows only, so the local tl_503 stays empty.
    EXPECT_EQ(local.scalar(QStringLiteral("select count(*) from tl_503")).toInt(), 0) << "local promotion tables untouched";
}

TEST_F(UpdateTest, ASessionEndedMidwayLeavesTheFileAsItWasAndTheNextRunSucceeds)
{
    const char *failures[] = {"perform pg_terminate_backend(pg_backend_pid())", "raise exception 'disk on fire'"};
    for (const char *failure : failures) {
        SCOPED_TRACE(failure);
        // Three products are logged as adds; the view below makes the third fail.
        bo(s("insert into tl_500(编码,名称,类别,大杯价) values('P1','一号','01',1),('P2','二号','01',2),('P3','三号','01',3)"));
        for (const char *key : {"P1", "P2", "P3"})
            logChange(QStringLiteral("02"), s(key), QStringLiteral("01"));
        // The view keeps tl_500's columns, but fail_at breaks any read that reaches P3's code.
        bo(s("alter table tl_500 rename to tl_500_rows;"
             "create function fail_at(code varchar) returns varchar language plpgsql volatile as $$ "
             "begin if code = 'P3' then %1; end if; return code; end $$;"
             "create view tl_500 as select fail_at(编码) as 编码,名称,类别,大杯价,中杯价,小杯价 from tl_500_rows;")
               .arg(s(failure)));
        const QString before = local.dump();
        const UpdateOutcome broken = update();
        EXPECT_FALSE(broken.ok());
        EXPECT_TRUE(broken.message.startsWith(s("对不起，数据接收出错,请检查网络通讯!\r\n")));
        EXPECT_TRUE(broken.statusText.startsWith(s("更新时间:"))) << "the start time stays";
        // No part of the failed run is kept locally: neither the added products nor a moved mark.
        EXPECT_EQ(local.dump(), before);

        // Dropping the view and the function restores the table; the next run applies the same
        // three log rows from the unmoved mark.
        bo(s("drop view tl_500; drop function fail_at; alter table tl_500_rows rename to tl_500;"));
        const UpdateOutcome next = update();
        ASSERT_TRUE(next.ok()) << next.error.toStdString();
        EXPECT_EQ(next.changes, 3);
        EXPECT_EQ(local.scalar(s("select count(*) from tl_012 where 编码 in ('P1','P2','P3')")).toInt(), 3);
        // Both sides are cleared so the second failure kind starts from the same products; the log
        // rows stay, behind the mark.
        bo(s("delete from tl_500 where 编码 like 'P_'"));
        local.exec(s("delete from tl_012 where 编码 like 'P_'"));
    }
}

} // namespace
