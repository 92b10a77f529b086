// Times the initial receive of a large menu (500 categories, 20,000 drinks with two making costs
// each) from a real PostgreSQL back office, against the bare cost of moving the same rows: psql
// \copy out to files and a plain SQLite insert loop of them in one transaction.
#include "support/PgServer.h"

#include "store/LocalDatabase.h"
#include "store/SqlStatement.h"
#include "sync/MasterTable.h"
#include "sync/Receive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Every literal in this file goes through here, because many hold non-ASCII column names that
// QString must decode as UTF-8.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// Three runs each, keeping the fastest of each kind.
constexpr int kRuns = 3;

// Splits one line of psql's CSV output; the generated rows hold no quotes or commas in values.
QVariantList csvFields(const QByteArray &line)
{
    QVariantList out;
    for (const QByteArray &field : line.split(','))
        out << (field.isEmpty() ? QVariant() : QVariant(QString::fromUtf8(field)));
    return out;
}

// The timed span covers both psql's export to CSV and the local inserts, so the baseline includes
// the whole move of the rows.
qint64 bareCopy(const PgServer &pg, const QString &db, const QString &dir, const QSqlDatabase &local)
{
    QElapsedTimer timer;
    timer.start();
    // One transaction spans every table, so the baseline pays a single commit.
    QSqlDatabase(local).transaction();
    for (const MasterTable &t : MasterTables::receiveOrder()) {
        // Every table listed in the receive order is emptied first. Tables with no source are then
        // skipped and left empty.
        QSqlQuery(local).exec(QStringLiteral("delete from ") + t.local);
        if (t.source.isEmpty())
            continue;
        const QString file = dir + QLatin1Char('/') + t.local + QStringLiteral(".csv");
        pg.exec(db, QStringLiteral("\\copy (") + t.selectText() + QStringLiteral(" order by ") + t.order
                         + QStringLiteral(") to '") + file + QStringLiteral("' csv"));
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        QSqlQuery insert(local);
        QStringList marks;
        // One placeholder per local column, matching the fields of each CSV line.
        for (qsizetype i = 0; i < t.localColumns.size(); ++i)
            marks << QStringLiteral("?");
        insert.prepare(QStringLiteral("insert into ") + t.local + QLatin1Char('(') + t.localColumns.join(QLatin1Char(','))
                       + QStringLiteral(") values(") + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
        while (!in.atEnd()) {
            // trimmed removes the line ending before the line is split into fields.
            const QVariantList fields = csvFields(in.readLine().trimmed());
            for (int i = 0; i < fields.size(); ++i)
                insert.bindValue(i, fields.at(i));
            insert.exec();
        }
    }
    QSqlDatabase(local).commit();
    return timer.nsecsElapsed() / 1000;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PgServer &pg = PgServer::instance();
    const QString db = pg.createDatabase(PgServer::Content::Demo);
    // Replaces the demo menu. Drink n goes into category n % 500 + 1, giving 40 drinks per
    // category. Cost row n belongs to drink (n + 1) / 2, so rows 1 and 2 both belong to P000001:
    // odd rows take one processing state and even rows the other.
    pg.exec(db, s("delete from tl_501; delete from tl_500; delete from cs_ma005;"
                  "insert into cs_ma005(id,类别代码,大类代码,大类名称,中类代码,中类名称,小类代码,小类名称,类别名称) "
                  "select n, 'K'||lpad(n::text,3,'0'), 'K'||lpad(n::text,3,'0'), '类别'||n, '', '', '', '', '类别'||n "
                  "from generate_series(1,500) n;"
                  "insert into tl_500(编码,名称,类别,大杯价,中杯价,小杯价) select 'P'||lpad(n::text,6,'0'), '饮品'||n, "
                  "'K'||lpad((n % 500 + 1)::text,3,'0'), 10 + n % 17 + 0.5, 8 + n % 13, case when n % 3 = 0 then null else 6.25 end "
                  "from generate_series(1,20000) n;"
                  "insert into tl_501(id,编码,加工状态,大杯成本,中杯成本,小杯成本) select n, 'P'||lpad(((n + 1) / 2)::text,6,'0'), "
                  "case when n % 2 = 0 then '热加工' else '冷加工' end, 3.3333, 2.5, 1.75 from generate_series(1,40000) n;"));

    QTemporaryDir dir;
    QSqlDatabase local = LocalDatabase::create(dir.filePath(QStringLiteral("tealux.mdb")), QStringLiteral("bench"));
    // The baseline writes to its own file, so the receive and the bare copy never share tables.
    QSqlDatabase bare = LocalDatabase::create(dir.filePath(QStringLiteral("bare.mdb")), QStringLiteral("bare"));
    QSqlDatabase server = pg.open(QStringLiteral("bench_bo"), db);

    qint64 receive = -1, baseline = -1;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Only Receive::run is inside this timing. The bare copy is timed separately right
        // afterwards in the same run.
        const SyncOutcome outcome = Receive::run(server, local);
        const qint64 us = timer.nsecsElapsed() / 1000;
        if (!outcome.ok())
            qFatal("receive failed: %s", outcome.error.toUtf8().constData());
        // The first run sets the value; later runs keep whichever is smaller.
        receive = receive < 0 ? us : std::min(receive, us);
        const qint64 b = bareCopy(pg, db, dir.path(), bare);
        baseline = baseline < 0 ? b : std::min(baseline, b);
    }
    std::printf("receive of 500 categories, 20000 products, 40000 costs (best of %d)\n", kRuns);
    std::printf("  receive            %10lld us\n", static_cast<long long>(receive));
    std::printf("  psql copy + insert %10lld us\n", static_cast<long long>(baseline));
    std::printf("  ratio              %10.2f\n", static_cast<double>(receive) / static_cast<double>(baseline));
    return 0;
}
