// Times the checkout commit of a 5-line and a 50-line ticket (lines, log row, header, counter),
// alone and with the receipt and preparation ticket written to files, and prints each as a ratio to
// a bare SQLite transaction inserting the same rows on the same file with the same durability
// settings. The three are timed in turn, run after run, so that a busy disk weighs on each alike;
// a second table repeats it without syncing, where what the syncs hide shows.
#include "checkout/Checkout.h"
#include "printing/PrinterPort.h"
#include "store/LocalDatabase.h"
#include "store/SqlStatement.h"
#include "store/TicketNumber.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Every literal in this file goes through here, because most of them hold non-ASCII column names
// or values that QString must decode as UTF-8.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// All generated lines and every checkout input use this one register date, so each row is stamped
// with the same day.
const QDate kDate(2026, 12, 12);

// Builds n lines that differ only in code and name. The code is 0101 followed by i zero-padded to
// three digits, so n = 5 gives 0101000 to 0101004. Each line sells one unit at 12 with a cost of
// 4, so amount is 12, cost total is 4 and profit is 8.
std::vector<TicketLine> ticket(int n)
{
    std::vector<TicketLine> lines;
    for (int i = 0; i < n; ++i) {
        TicketLine l;
        l.status = s("售");
        l.code = QStringLiteral("0101%1").arg(i, 3, 10, QLatin1Char('0'));
        l.name = s("珍珠奶茶") + QString::number(i);
        l.unit = s("中杯");
        l.unitPrice = Money::fromInt(12);
        l.quantity = Money::fromInt(1);
        // With a quantity of one and no discount, the preferential price and the amount both equal
        // the unit price.
        l.preferential = l.unitPrice;
        l.amount = l.unitPrice;
        l.cost = Money::fromInt(4);
        l.costTotal = l.cost;
        l.profit = l.amount - l.costTotal;
        l.categoryCode = s("01");
        l.processNote = s("少糖/去冰");
        l.additionsNote = s("/椰果");
        l.date = QDateTime(kDate, QTime(10, 0));
        l.time = QDateTime(QDate(1899, 12, 30), QTime(10, 0));
        l.processState = s("冷加工");
        lines.push_back(l);
    }
    return lines;
}

// The vector is taken by value so nth_element can reorder the copy. With kRuns = 41 samples, it
// returns the element at index 20, the middle one.
double median(std::vector<double> times)
{
    std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
    return times[times.size() / 2];
}

// Measures the wall-clock time of one call. QElapsedTimer's nanosecond count is divided by 1000 to
// give microseconds.
double microseconds(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return static_cast<double>(t.nsecsElapsed()) / 1000.0;
}

// The same rows through plain prepared statements in one transaction: the least a sale costs.
void bareTransaction(QSqlDatabase db, const std::vector<TicketLine> &lines, qint64 serial)
{
    // The ticket number is B followed by the serial padded to 11 digits, so serial 7 gives
    // B00000000007. Callers pre-increment serial, so each call inserts under a number not used
    // before.
    const QString number = QStringLiteral("B%1").arg(serial, 11, 10, QLatin1Char('0'));
    // All rows go into one transaction, so the bare run pays one commit with its sync, just as one
    // checkout commit does.
    db.transaction();
    QSqlQuery line(db);
    // The statement is prepared once per ticket and re-bound for each line, so parsing is paid
    // once and not per row.
    line.prepare(s("insert into tl_sales(状态,流水号,编码,名称,单位,单价,数量,合计,进价,进价合计,条形码,优惠,毛利,"
                   "类别代码,加工备注,加料备注,日期,时间,收银机代码,收银员代码,加工状态,加料进价,加糖,加温,加冰,加奶味,"
                   "加工说明) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (const TicketLine &l : lines) {
        // Values follow the column order of the insert. Money goes in through toStored, while date
        // and time are fixed text and are not taken from the line's QDateTime fields.
        const QVariantList values{l.status, number, l.code, l.name, l.unit, l.unitPrice.toStored(),
                                  l.quantity.toStored(), l.amount.toStored(), l.cost.toStored(),
                                  l.costTotal.toStored(), l.barcode, l.preferential.toStored(),
                                  l.profit.toStored(), l.categoryCode, l.processNote, l.additionsNote,
                                  s("2026-12-12 10:00:00"), s("1899-12-30 10:00:00"), s("099"), s("0001"),
                                  l.processState, l.additionsCost.toStored(), l.sugar, l.temperature, l.ice,
                                  l.milk, l.instruction};
        // Positional indexes 0 to 26 fill the 27 placeholders in order.
        for (int i = 0; i < values.size(); ++i)
            line.bindValue(i, values.at(i));
        line.exec();
    }
    QSqlQuery log(db);
    log.prepare(s("insert into tl_lsb002(日期,流水号,上传标志,班次) values(?,?,'F',?)"));
    log.addBindValue(s("2026-12-12"));
    log.addBindValue(number);
    log.addBindValue(s("早班"));
    log.exec();
    QSqlQuery header(db);
    header.prepare(s("insert into tl_sales002(流水号,日期,时间,应收金额,已收金额,应找金额,收银员代码,收银机代码,班次) "
                     "values(?,?,?,?,?,?,?,?,?)"));
    // Amounts are in stored units: due 120000, tendered 500000, change 380000 (500000 − 120000).
    for (const QVariant &v : QVariantList{number, s("2026-12-12 10:00:00"), s("1899-12-30 10:00:00"), 120000,
                                          500000, 380000, s("0001"), s("099"), s("早班")})
        header.addBindValue(v);
    header.exec();
    QSqlQuery counter(db);
    // Sets row 1 of tl_lsb to its own value, so the counter row is written inside this transaction
    // without its value changing.
    counter.exec(s("update tl_lsb set 流水号=流水号 where rowid=1"));
    db.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(s("tealux.mdb"));
    // The file is made under the "setup" connection and then closed. Only the "bench" connection
    // opened next is used for timing.
    LocalDatabase::create(path, s("setup"));
    LocalDatabase::close(s("setup"));
    const QSqlDatabase db = LocalDatabase::open(path, s("bench"));
    // Seeds one tl_lsb row for register 099, the register code that every checkout below passes.
    SqlStatement(db, s("insert into tl_lsb(收银机代码,流水号,日期,当前日期) values('099',1,'2026-12-12','2026-12-12')"))
        .exec();

    // The files printer writes into targets.outputDir. The memory printer only records, and each
    // commit clears it afterwards.
    DevicePrinter files;
    RecordingPrinter memory;
    PrintTargets targets;
    targets.outputDir = dir.path();
    // Starts at serial 1 for kDate. Each commit replaces number with out.nextTicketNumber, so
    // later commits carry on from the previous one.
    QString number = TicketNumber::stored(kDate, 1);
    qint64 serial = 0;
    // An odd run count gives the median a single middle sample.
    constexpr int kRuns = 41;

    // Due text is 12 per line: five lines give "60.00" with "68" tendered, and fifty give "600.00"
    // with "608".
    const auto commit = [&](const std::vector<TicketLine> &lines, Printer &printer) {
        const int size = static_cast<int>(lines.size());
        CheckoutInput in{.lines = lines,
                         .dueText = QString::number(12 * size) + s(".00"),
                         .tenderedText = QString::number(12 * size + 8),
                         .ticketNumber = number,
                         .registerDate = kDate,
                         .registerCode = s("099"),
                         .cashierCode = s("0001"),
                         .shift = s("早班"),
                         .noReceipt = true,
                         .printerPort = QString(),
                         .ticketInsert = QString(),
                         .shopName = s("茶香小铺"),
                         .advert1 = s("欢迎光临"),
                         .advert2 = QString(),
                         .cupsText = QString::number(size)};
        const CheckoutOutcome out = Checkout::commit(in, db, printer, targets);
        // A commit that was not stored, or whose printing failed, ends the process with status 1
        // before any figure is printed.
        if (!out.stored() || out.printFailed) {
            std::fprintf(stderr, "commit failed\n");
            std::exit(1);
        }
        number = out.nextTicketNumber;
        // Clears the recording after every commit, including ones sent to the files printer, so
        // the memory printer does not grow from run to run.
        memory.clear();
    };

    for (const char *sync : {"EXTRA", "OFF"}) {
        SqlStatement(db, s("pragma synchronous=") + QString::fromLatin1(sync)).exec();
        std::printf("synchronous=%-6s %12s %12s %12s %8s %8s\n", sync, "bare us", "commit us", "+files us",
                    "commit", "+files");
        for (int size : {5, 50}) {
            // Lines are built once per size, outside the timed calls.
            const std::vector<TicketLine> lines = ticket(size);
            const std::function<void()> work[] = {
                [&] { bareTransaction(db, lines, ++serial); },
                [&] { commit(lines, memory); },
                [&] { commit(lines, files); },
            };
            std::vector<double> times[3];
            for (int run = 0; run < kRuns; ++run)
                for (int k = 0; k < 3; ++k) {
                    // Rotates the order of the three workloads. Run 0 times them 0, 1, 2; run 1
                    // times 1, 2, 0; run 2 times 2, 0, 1. Each workload therefore takes each
                    // position in turn.
                    const int which = (run + k) % 3;
                    times[which].push_back(microseconds(work[which]));
                }
            const double bare = median(times[0]);
            const double alone = median(times[1]);
            const double printed = median(times[2]);
            // Both ratios divide by the bare median, so 2.50 means that workload took two and a
            // half times as long as the bare transaction.
            std::printf("%2d lines            %12.0f %12.0f %12.0f %8.2f %8.2f\n", size, bare, alone, printed,
                        alone / bare, printed / bare);
        }
    }
    return 0;
}
