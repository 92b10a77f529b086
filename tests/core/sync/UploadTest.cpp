/*
 * Tests Upload, which sends the register's stored tickets in a date range to the back office. A
 * ticket is its tl_sales lines, its tl_sales002 header and its tl_sales003 payments, keyed by 流水号;
 * its tl_lsb002 log row is flagged from F to T after the server accepts it. addTicket builds
 * tickets in a local file, UploadTest's SetUp stores three over two days, and the tests read both
 * sides back. They cover choice of range, large runs, reupload without flagging, server failures
 * that must leave nothing behind, a local flag update that fails after the server committed, a
 * local read failure, and fifty registers uploading at once.
 */
#include "support/BackOfficeFixture.h"
#include "support/PgServer.h"
#include "support/TestDatabase.h"

#include "store/LocalDatabase.h"
#include "store/Money.h"
#include "store/Schema.h"
#include "store/SqlStatement.h"
#include "store/Transaction.h"
#include "sync/Upload.h"

#include <QSqlRecord>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }


// A stored ticket as the checkout leaves it: log row "F", lines, header, and optional payments.
void addTicket(const QSqlDatabase &db, const QString &number, const QString &day, int lines, bool payments,
               const QString &registerCode = QStringLiteral("001"))
{
    // Lines, header and payment share one timestamp, the day at a fixed time, written to both 日期
    // and 时间.
    const QString at = day + QStringLiteral(" 10:15:00");
    SqlStatement(db, s("insert into tl_lsb002(日期,流水号,上传标志,班次) values(:日期,:流水号,'F','早班')"))
        .bind(s("日期"), day).bind(s("流水号"), number).exec();
    // One statement is prepared and re-bound for each line; money columns hold stored units, so
    // 105000 shows as 10.5000 on the server.
    SqlStatement line(db, s("insert into tl_sales(状态,流水号,编码,名称,单位,单价,数量,合计,进价,进价合计,优惠,毛利,类别代码,"
                            "加工备注,日期,时间,收银机代码,收银员代码,加工状态,加料进价,加冰) values('售',:流水号,:编码,"
                            "'珍珠奶茶','中杯',105000,10000,105000,30000,35000,105000,70000,'01','正常糖/正常冰',:日期,:日期,"
                            ":机,'101','冷加工',5000,'正常冰')"));
    for (int i = 0; i < lines; ++i)
        line.bind(s("流水号"), number).bind(s("编码"), QStringLiteral("01010%1").arg(i + 1, 2, 10, QLatin1Char('0')))
            .bind(s("日期"), at).bind(s("机"), registerCode).exec();
    SqlStatement(db, s("insert into tl_sales002(流水号,日期,时间,应收金额,已收金额,应找金额,收银员代码,收银机代码,班次) "
                       "values(:流水号,:日期,:日期,315000,500000,185000,'101',:机,'早班')"))
        .bind(s("流水号"), number).bind(s("日期"), at).bind(s("机"), registerCode).exec();
    // Only tickets built with payments get a tl_sales003 row.
    if (payments)
        SqlStatement(db, s("insert into tl_sales003(流水号,收款编码,金额,日期,收银机代码,收银员代码) "
                           "values(:流水号,'01',315000,:日期,:机,'101')"))
            .bind(s("流水号"), number).bind(s("日期"), at).bind(s("机"), registerCode).exec();
}

class UploadTest : public BackOfficeFixture
{
protected:
    // Two of the three tickets fall on day, with 3 and 1 lines, and only the first has a payment;
    // the third is on the day before.
    void SetUp() override
    {
        db = pg().createDatabase(PgServer::Content::Schema);
        addTicket(local.db(), QStringLiteral("202612120001"), QStringLiteral("2026-12-12"), 3, true);
        addTicket(local.db(), QStringLiteral("202612120002"), QStringLiteral("2026-12-12"), 1, false);
        addTicket(local.db(), QStringLiteral("202612110009"), QStringLiteral("2026-12-11"), 2, true);
    }
    QString server(const QString &sql) { return pg().query(db, sql); }
    // The 上传标志 of each log row, in insertion order, joined into one string such as TTF.
    QString flags()
    {
        return local.scalar(s("select group_concat(上传标志,'') from (select 上传标志 from tl_lsb002 order by rowid)")).toString();
    }

    // The range the tests upload; it covers the first two tickets only.
    const QDate day{2026, 12, 12};
    TestDatabase local{TestDatabase::Content::Empty};
};

TEST_F(UploadTest, UnsentTicketsOfTheRangeAreSentWholeThenFlagged)
{
    const UploadOutcome outcome = Upload::upload(backOffice(), local.db(), day, day);
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    // The two tickets of the day are sent; the previous day's ticket lies outside the range.
    EXPECT_EQ(outcome.tickets, 2);
    EXPECT_TRUE(outcome.flagged);
    // A plain upload that succeeds shows no message.
    EXPECT_TRUE(outcome.message.isEmpty());
    EXPECT_EQ(flags(), QStringLiteral("TTF")) << "the ticket of the day before stays unsent";

    struct Count
    {
        const char *sql;
        const char *expected;
    } counts[] = {
        {"select count(*) from tl_sales where 流水号='202612120001'", "3"},
        {"select count(*) from tl_sales where 流水号='202612120002'", "1"},
        {"select count(*) from tl_sales002", "2"},
        {"select count(*) from tl_sales003", "1"},
        {"select count(*) from tl_sales where 流水号='202612110009'", "0"},
        {"select 单价||'|'||毛利||'|'||日期||'|'||加冰||'|'||coalesce(条形码,'<null>') from tl_sales limit 1",
         "10.5000|7.0000|2026-12-12 10:15:00|正常冰|<null>"},
        {"select 应收金额||'|'||应找金额||'|'||班次 from tl_sales002 where 流水号='202612120001'", "31.5000|18.5000|早班"},
    };
    // The server shows stored units with four decimals: 105000 as 10.5000, 315000 as 31.5000,
    // 185000 as 18.5000. A column the ticket never set arrives as null.
    for (const Count &c : counts)
        EXPECT_EQ(server(s(c.sql)), s(c.expected)) << c.sql;

    // Flagged tickets are not picked up again.
    const UploadOutcome again = Upload::upload(backOffice(), local.db(), day, day);
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(again.tickets, 0);
    EXPECT_EQ(server(s("select count(*) from tl_sales002")), QStringLiteral("2")) << "nothing sent twice";
}

// Rows go many to a statement and tickets are read many to a query: runs that fill a statement
// exactly, overflow it by one, or cross a read, arrive whole, once each, with their values.
TEST_F(UploadTest, LargeRunsArriveWholeAcrossStatementAndReadBoundaries)
{
    struct Run
    {
        int tickets;
        int lines;
    } runs[] = {{1, 64}, {1, 65}, {501, 2}};
    // 64 lines fill a statement exactly, 65 overflow it by one, and 501 tickets cross a read,
    // going by the sizes these runs are built around.
    for (const Run &run : runs) {
        SCOPED_TRACE(testing::Message() << run.tickets << " tickets of " << run.lines << " lines");
        // Both sides are cleared so each run's counts stand alone.
        pg().exec(db, s("delete from tl_sales; delete from tl_sales002; delete from tl_sales003;"));
        local.exec(s("delete from tl_sales"));
        local.exec(s("delete from tl_sales002"));
        local.exec(s("delete from tl_sales003"));
        local.exec(s("delete from tl_lsb002"));
        {
            // One local transaction holds all of a run's inserts, so up to 501 tickets are
            // committed at once.
            Transaction tx(local.db());
            for (int t = 1; t <= run.tickets; ++t)
                addTicket(local.db(), QStringLiteral("20261212%1").arg(t, 4, 10, QLatin1Char('0')),
                          QStringLiteral("2026-12-12"), run.lines, true);
            tx.commit();
        }
        const UploadOutcome outcome = Upload::upload(backOffice(), local.db(), day, day);
        ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
        EXPECT_EQ(outcome.tickets, run.tickets);
        EXPECT_EQ(local.scalar(s("select count(*) from tl_lsb002 where 上传标志='F'")).toInt(), 0);

        const int lines = run.tickets * run.lines;
        EXPECT_EQ(server(s("select (select count(*) from tl_sales)||'|'||(select count(*) from tl_sales002)||'|'"
                           "||(select count(*) from tl_sales003)||'|'||(select sum(合计) from tl_sales)")),
                  QStringLiteral("%1|%2|%2|%3").arg(lines).arg(run.tickets).arg(Money::fromStored(lines * 105000).toString4()));
        // Any ticket whose line count or distinct-code count differs from run.lines means lines
        // were lost, doubled or mixed.
        EXPECT_EQ(server(s("select count(*) from (select 流水号 from tl_sales group by 流水号 having count(*) <> ")
                         + QString::number(run.lines) + s(" or count(distinct 编码) <> ") + QString::number(run.lines)
                         + QStringLiteral(") x")),
                  QStringLiteral("0"));
    }
}

TEST_F(UploadTest, ReuploadSendsTheRangeAgainAndLeavesTheFlags)
{
    ASSERT_TRUE(Upload::upload(backOffice(), local.db(), day, day).ok());
    // Reupload also covers the day before, so all three tickets go, including the two already
    // sent.
    const UploadOutcome outcome = Upload::reupload(backOffice(), local.db(), day.addDays(-1), day);
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_EQ(outcome.tickets, 3);
    EXPECT_EQ(outcome.message, s("数据重新上传完成!"));
    // Flags are left as they were, so the previous day's ticket stays F.
    EXPECT_EQ(flags(), QStringLiteral("TTF"));
    // The first ticket now has two headers on the server, one from each upload.
    EXPECT_EQ(server(s("select count(*) from tl_sales002 where 流水号='202612120001'")), QStringLiteral("2"));
    EXPECT_EQ(server(s("select count(*) from tl_sales002 where 流水号='202612110009'")), QStringLiteral("1"));
}

// The server fails on the very last insert of the run: nothing stays there, nothing is flagged,
// the file is untouched, and the next upload sends everything once.
TEST_F(UploadTest, AServerFailureOnTheLastInsertKeepsEverythingForNextTime)
{
    const char *failures[] = {"raise exception 'tablespace full'", "perform pg_terminate_backend(pg_backend_pid())"};
    for (const char *failure : failures) {
        SCOPED_TRACE(failure);
        // The trigger fails on the header of 202612120002, the last ticket sent, after the first
        // ticket's rows went in.
        pg().exec(db, s("create function refuse() returns trigger language plpgsql as $$ begin "
                        "if new.流水号 = '202612120002' then %1; end if; return new; end $$;"
                        "create trigger refuse before insert on tl_sales002 for each row execute function refuse();")
                          .arg(s(failure)));
        const QString before = local.dump();
        const UploadOutcome outcome = Upload::afterCheckout(backOffice(), local.db(), day, day);
        EXPECT_FALSE(outcome.ok());
        EXPECT_TRUE(outcome.message.isEmpty()) << "a server failure shows nothing";
        EXPECT_FALSE(outcome.error.isEmpty());
        // The file is unchanged, flags included, and the server holds none of the first ticket's
        // rows: the whole run rolled back.
        EXPECT_EQ(local.dump(), before);
        EXPECT_EQ(server(s("select count(*) from tl_sales")) + server(s("select count(*) from tl_sales002")),
                  QStringLiteral("00"));

        pg().exec(db, s("drop trigger refuse on tl_sales002; drop function refuse();"));
        const UploadOutcome next = Upload::upload(backOffice(), local.db(), day, day);
        ASSERT_TRUE(next.ok()) << next.error.toStdString();
        EXPECT_EQ(flags(), QStringLiteral("TTF"));
        // The 3 + 1 lines of the day, each sent once.
        EXPECT_EQ(server(s("select count(*) from tl_sales")), QStringLiteral("4"));
        pg().exec(db, s("delete from tl_sales; delete from tl_sales002; delete from tl_sales003;"));
        // Server and flags are reset so the second failure kind starts as SetUp left things.
        local.exec(s("update tl_lsb002 set 上传标志='F'"));
    }
}

TEST_F(UploadTest, TicketsTheRegisterCouldNotFlagAreSentAgainNextTime)
{
    // An SQLite trigger makes every update of tl_lsb002 abort, so the server accepts the tickets
    // but the flags cannot be set.
    local.exec(s("create trigger stuck before update on tl_lsb002 begin select raise(abort, 'file is read-only'); end"));
    const UploadOutcome outcome = Upload::upload(backOffice(), local.db(), day, day);
    // ok reflects the server commit, while flagged and error carry the local failure.
    EXPECT_TRUE(outcome.ok()) << "the server committed";
    EXPECT_FALSE(outcome.flagged);
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("read-only")));
    EXPECT_EQ(flags(), QStringLiteral("FFF"));

    local.exec(QStringLiteral("drop trigger stuck"));
    const UploadOutcome next = Upload::upload(backOffice(), local.db(), day, day);
    ASSERT_TRUE(next.ok());
    // With the flags still F the same two tickets are sent again, leaving four headers on the
    // server.
    EXPECT_EQ(next.tickets, 2);
    EXPECT_EQ(flags(), QStringLiteral("TTF"));
    EXPECT_EQ(server(s("select count(*) from tl_sales002")), QStringLiteral("4")) << "sent twice rather than never";
}

TEST_F(UploadTest, ALocalReadFailureIsReportedAndNothingIsSent)
{
    // Renaming the log table makes the local read fail before anything reaches the server.
    local.exec(s("alter table tl_lsb002 rename to tl_lsb002_gone"));
    const UploadOutcome outcome = Upload::upload(backOffice(), local.db(), day, day);
    EXPECT_FALSE(outcome.ok());
    EXPECT_FALSE(outcome.message.isEmpty());
    EXPECT_EQ(server(s("select count(*) from tl_sales")), QStringLiteral("0"));
    local.exec(s("alter table tl_lsb002_gone rename to tl_lsb002"));
}

// Fifty registers upload at once into one back office, each through its own file and connection.
TEST(UploadConcurrency, FiftyRegistersLoseAndDoubleNothing)
{
    PgServer &pg = PgServer::instance();
    const QString db = pg.createDatabase(PgServer::Content::Schema);
    constexpr int kRegisters = 50;
    constexpr int kTickets = 4;
    std::vector<std::unique_ptr<TestDatabase>> files;
    for (int r = 0; r < kRegisters; ++r) {
        files.push_back(std::make_unique<TestDatabase>(TestDatabase::Content::Empty));
        // Numbers are 2612, then the register as three digits, then the ticket as four, so they
        // differ across registers; the register code uses the same three digits.
        for (int t = 1; t <= kTickets; ++t)
            addTicket(files.back()->db(), QStringLiteral("2612%1%2").arg(r, 3, 10, QLatin1Char('0')).arg(t, 4, 10, QLatin1Char('0')),
                      QStringLiteral("2026-12-12"), 2, true, QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0')));
        files.back()->release();
    }
    std::atomic<int> sent{0};
    std::atomic<int> failed{0};
    std::vector<QThread *> threads;
    for (int r = 0; r < kRegisters; ++r) {
        // Each thread opens its own local and server connections under names unique to r, since a
        // Qt database connection may be used only in the thread that created it.
        threads.push_back(QThread::create([&, r] {
            const QString localName = QStringLiteral("conc_local%1").arg(r);
            const QString serverName = QStringLiteral("conc_bo%1").arg(r);
            {
                QSqlDatabase local = LocalDatabase::open(files[r]->path(), localName);
                QSqlDatabase server = pg.open(serverName, db);
                const UploadOutcome outcome = Upload::upload(server, local, QDate(2026, 12, 12), QDate(2026, 12, 12));
                (outcome.ok() && outcome.flagged ? sent : failed) += outcome.tickets;
                server.close();
            }
            LocalDatabase::close(localName);
            QSqlDatabase::removeDatabase(serverName);
        }));
        threads.back()->start();
    }
    // Each thread is waited for before it is deleted.
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(sent.load(), kRegisters * kTickets);
    // Every header arrives once: the row count equals the count of distinct numbers, 200.
    EXPECT_EQ(pg.query(db, s("select count(*)||'|'||count(distinct 流水号) from tl_sales002")),
              QStringLiteral("%1|%1").arg(kRegisters * kTickets));
    EXPECT_EQ(pg.query(db, s("select count(*) from tl_sales")), QString::number(kRegisters * kTickets * 2));
    // Every ticket has exactly its two lines.
    EXPECT_EQ(pg.query(db, s("select count(*) from (select 流水号 from tl_sales group by 流水号 having count(*) <> 2) x")),
              QStringLiteral("0"));
    // Each file has all four of its own tickets flagged.
    for (const auto &file : files)
        EXPECT_EQ(file->scalar(s("select count(*) from tl_lsb002 where 上传标志='T'")).toInt(), kTickets);
}

} // namespace
