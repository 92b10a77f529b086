// Times the sales upload of 1,000 tickets of three lines (with header and payment) to a real
// PostgreSQL back office, against the bare cost of putting the same rows in with psql \copy.
#include "support/PgServer.h"

#include "store/LocalDatabase.h"
#include "store/SqlStatement.h"
#include "store/Transaction.h"
#include "sync/Upload.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Every literal in this file goes through here, because many hold non-ASCII column names that
// QString must decode as UTF-8.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

constexpr int kTickets = 1000;
constexpr int kLines = 3;
constexpr int kRuns = 3;

// Inserts 1000 tickets under one transaction. Each ticket gets a log row flagged 'F', three lines,
// a header and a payment.
void fill(const QSqlDatabase &db)
{
    Transaction tx(db);
    SqlStatement log(db, s("insert into tl_lsb002(日期,流水号,上传标志,班次) values('2026-12-12',:n,'F','早班')"));
    SqlStatement line(db, s("insert into tl_sales(状态,流水号,编码,名称,单位,单价,数量,合计,进价,进价合计,优惠,毛利,类别代码,"
                            "加工备注,加料备注,日期,时间,收银机代码,收银员代码,加工状态,加料进价,加糖,加冰) values('售',:n,"
                            ":c,'珍珠奶茶','中杯',105000,10000,105000,30000,35000,105000,70000,'01','正常糖/正常冰','/珍珠',"
                            "'2026-12-12 10:15:00','2026-12-12 10:15:00','001','101','冷加工',5000,'正常糖','正常冰')"));
    SqlStatement head(db, s("insert into tl_sales002(流水号,日期,时间,应收金额,已收金额,应找金额,收银员代码,收银机代码,班次) "
                            "values(:n,'2026-12-12 10:15:00','2026-12-12 10:15:00',315000,500000,185000,'101','001','早班')"));
    SqlStatement pay(db, s("insert into tl_sales003(流水号,收款编码,金额,日期,收银机代码,收银员代码) "
                           "values(:n,'01',315000,'2026-12-12 10:15:00','001','101')"));
    for (int t = 1; t <= kTickets; ++t) {
        // Each number is a fixed prefix followed by t zero-padded to four digits, so the 1000
        // tickets get distinct numbers.
        const QString number = QStringLiteral("20261212%1").arg(t, 4, 10, QLatin1Char('0'));
        log.bind(s("n"), number).exec();
        for (int l = 1; l <= kLines; ++l)
            line.bind(s("n"), number).bind(s("c"), QStringLiteral("010100%1").arg(l)).exec();
        head.bind(s("n"), number).exec();
        pay.bind(s("n"), number).exec();
    }
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PgServer &pg = PgServer::instance();
    // The server database starts with the schema only, so the first upload fills empty tables.
    const QString db = pg.createDatabase(PgServer::Content::Schema);
    QTemporaryDir dir;
    QSqlDatabase local = LocalDatabase::create(dir.filePath(QStringLiteral("tealux.mdb")), QStringLiteral("bench"));
    fill(local);
    QSqlDatabase server = pg.open(QStringLiteral("bench_bo"), db);
    const QDate day(2026, 12, 12);
    const QString clear = s("truncate tl_sales, tl_sales002, tl_sales003");

    // The same rows as files the server can copy in, made once from a first upload.
    if (!Upload::upload(server, local, day, day).ok())
        qFatal("upload failed");
    const QString tables[] = {QStringLiteral("tl_sales"), QStringLiteral("tl_sales002"), QStringLiteral("tl_sales003")};
    for (const QString &t : tables)
        pg.exec(db, QStringLiteral("\\copy ") + t + QStringLiteral(" to '") + dir.filePath(t) + QStringLiteral(".csv' csv"));

    qint64 upload = -1, baseline = -1;
    for (int run = 0; run < kRuns; ++run) {
        // Before each run, the server tables are truncated and every local log row is reset to
        // 'F', so each upload sends all 1000 tickets again.
        pg.exec(db, clear);
        SqlStatement(local, s("update tl_lsb002 set 上传标志='F'")).exec();
        QElapsedTimer timer;
        timer.start();
        const UploadOutcome outcome = Upload::upload(server, local, day, day);
        const qint64 us = timer.nsecsElapsed() / 1000;
        // Any upload that fails, or sends a ticket count other than 1000, ends the benchmark.
        if (!outcome.ok() || outcome.tickets != kTickets)
            qFatal("upload failed: %s", outcome.error.toUtf8().constData());
        upload = upload < 0 ? us : std::min(upload, us);

        // Truncating again gives the copy-in the same empty tables the upload started from.
        pg.exec(db, clear);
        timer.restart();
        // The restarted timer covers the three copy-ins and nothing else.
        for (const QString &t : tables)
            pg.exec(db, QStringLiteral("\\copy ") + t + QStringLiteral(" from '") + dir.filePath(t) + QStringLiteral(".csv' csv"));
        const qint64 b = timer.nsecsElapsed() / 1000;
        baseline = baseline < 0 ? b : std::min(baseline, b);
    }
    std::printf("upload of %d tickets of %d lines with header and payment (best of %d)\n", kTickets, kLines, kRuns);
    std::printf("  upload        %10lld us\n", static_cast<long long>(upload));
    std::printf("  psql \\copy in %10lld us\n", static_cast<long long>(baseline));
    // A ratio of 3.00 means the upload took three times as long as the psql copy-in.
    std::printf("  ratio         %10.2f\n", static_cast<double>(upload) / static_cast<double>(baseline));
    return 0;
}
