// Times the order-entry touches on a menu of 500 categories and 20,000 drinks (two categories
// holding 2,000 each) and prints each in microseconds and as a ratio to filling one page of 25
// shown keys, the least a touch that changes a page has to do. Rows marked "+ repaint" include
// painting the window the cashier waits for and are compared with the page filled and painted.
#include "order/OpenTicket.h"
#include "order/OrderEntry.h"
#include "order/OrderKey.h"
#include "order/OrderScreen.h"
#include "store/DemoData.h"
#include "store/LocalDatabase.h"
#include "store/RegisterState.h"
#include "store/SqlStatement.h"
#include "store/Transaction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Every literal in this file goes through here, because many hold non-ASCII text that QString must
// decode as UTF-8.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

constexpr int kCategories = 500;
constexpr int kProducts = 20000;
constexpr int kBigCategory = 2000;
// Integer division gives (20000 − 4000) / 498 = 32. The 64 drinks left over fall to K499 through
// the clamp in buildMenu, so K499 holds 96.
constexpr int kSmallCategory = (kProducts - 2 * kBigCategory) / (kCategories - 2);

// Category codes are K plus three digits, so 7 gives K007 and 499 gives K499.
QString categoryCode(int c) { return QStringLiteral("K%1").arg(c, 3, 10, QLatin1Char('0')); }

// Categories K000 and K001 hold 2,000 drinks each, K002 to K498 hold kSmallCategory each.
void buildMenu(const QSqlDatabase &db)
{
    // Demo data goes in first, then the three menu tables are emptied, so those tables end up
    // holding only the generated menu.
    DemoData::fill(db, QDate::currentDate());
    // All 500 categories, 20,000 drinks and 40,000 cost rows go in under one transaction.
    Transaction tx(db);
    SqlStatement(db, s("delete from tl_001")).exec();
    SqlStatement(db, s("delete from tl_012")).exec();
    SqlStatement(db, s("delete from tl_012_1")).exec();
    // The same :c value fills both the category code and the big-category code.
    SqlStatement cat(db, s("insert into tl_001(类别代码,大类代码,大类名称) values(:c,:c,:n)"));
    for (int c = 0; c < kCategories; ++c)
        cat.bind(s("c"), categoryCode(c)).bind(s("n"), QString(s("类别") + QString::number(c))).exec();
    // Prices are in stored units. Only drinks with p % 3 == 0 get a promotion date range; the
    // others are bound with empty dates.
    SqlStatement prod(db, s("insert into tl_012(编码,名称,类别代码,大杯量价,中杯量价,小杯量价,促销类型,促销起始日期,促销终止日期,大杯促销价) "
                            "values(:p,:n,:c,150000,120000,100000,'11',:from,:to,130000)"));
    SqlStatement cost(db, s("insert into tl_012_1(id,编码,加工状态,大杯成本,中杯成本,小杯成本) "
                            "values(:id,:p,:st,40000,35000,30000)"));
    // The range runs from yesterday to tomorrow, so today falls inside it whenever the benchmark
    // runs.
    const QString from = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    const QString to = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    int id = 0;
    for (int p = 0; p < kProducts; ++p) {
        // For p = 4000, c is 2 + 0 = 2. For p = 19999, 2 + 15999 / 32 = 501, which the min clamps
        // to 499.
        int c;
        if (p < 2 * kBigCategory)
            c = p / kBigCategory;
        else
            c = std::min(kCategories - 1, 2 + (p - 2 * kBigCategory) / kSmallCategory);
        // Codes interleave categories so that a category's drinks are not stored together.
        const QString code = QStringLiteral("P%1").arg((p * 7919) % 1000003, 7, 10, QLatin1Char('0'));
        // With p = 1 the code is P0007919 and with p = 2 it is P0015838, so consecutive drinks of
        // one category get far-apart codes.
        prod.bind(s("p"), code).bind(s("n"), QString(s("饮品") + QString::number(p))).bind(s("c"), categoryCode(c))
            .bind(s("from"), p % 3 == 0 ? from : QString()).bind(s("to"), p % 3 == 0 ? to : QString()).exec();
        // Each drink gets two cost rows, one per processing state, with ids running from 1 to
        // 40000.
        for (const char *state : {"冷加工", "热加工"})
            cost.bind(s("id"), ++id).bind(s("p"), code).bind(s("st"), s(state)).exec();
    }
    tx.commit();
}

double elapsedUs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return static_cast<double>(t.nsecsElapsed()) / 1000.0;
}

// Takes the samples by value so nth_element can reorder its own copy, then returns the middle
// element.
double medianOf(std::vector<double> times)
{
    std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
    return times[times.size() / 2];
}

// Median time of `runs` calls, in microseconds.
double median(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    times.reserve(static_cast<size_t>(runs));
    for (int i = 0; i < runs; ++i)
        times.push_back(elapsedUs(work));
    return medianOf(std::move(times));
}

} // namespace

int main(int argc, char **argv)
{
    // Falls back to the offscreen platform only when none is set, so the benchmark runs without a
    // display but an explicit choice is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tealux.mdb"));
    // create returns an open connection, which both buildMenu and OrderScreen use.
    QSqlDatabase db = LocalDatabase::create(path, QStringLiteral("bench"));
    buildMenu(db);

    RegisterState state;
    state.setRegisterDate(QDate::currentDate());
    OpenTicket ticket;
    QWidget host;
    // The host is 1024 by 768. The toolbar takes the top 57 pixels; below it the ticket area is
    // 311 wide and the order area the remaining 713, which together make 1024.
    host.resize(1024, 768);
    auto *toolbar = new QWidget(&host);
    toolbar->setGeometry(0, 0, 1024, 57);
    auto *orderKey = new QPushButton(toolbar);
    auto *discountKey = new QPushButton(toolbar);
    auto *ticketArea = new QWidget(&host);
    ticketArea->setGeometry(0, 57, 311, 688);
    auto *orderArea = new QWidget(&host);
    orderArea->setGeometry(311, 57, 713, 688);
    OrderScreen screen(state, ticket, db, toolbar, orderKey, discountKey, ticketArea, orderArea, &host);

    // Baseline: one page of 25 captions from memory on keys laid out like a grid's, all on screen.
    auto *scratch = new QWidget(&host);
    // The baseline keys live inside the host, so a host repaint paints them as well.
    scratch->setGeometry(0, 400, 311, 300);
    std::vector<OrderKey *> keys;
    QStringList names;
    for (int k = 0; k < 25; ++k) {
        auto *b = new OrderKey(QStringLiteral("b%1").arg(k), QString(), scratch);
        // A five-by-five grid of 60-by-41 keys on a 62-by-43 pitch: key 7 sits at (124, 43).
        b->setGeometry((k % 5) * 62, (k / 5) * 43, 60, 41);
        keys.push_back(b);
        names.append(s("饮品") + QString::number(k));
    }
    host.show();
    // A repaint paints only once the window is exposed.
    for (int i = 0; i < 100 && !(host.windowHandle() && host.windowHandle()->isExposed()); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Looks keys up by object name across the whole host, including those created inside
    // OrderScreen.
    auto key = [&](const QString &name) { return host.findChild<QPushButton *>(name); };
    auto click = [&](const char *name) { key(QString::fromLatin1(name))->click(); };
    int flip = 0;
    // Each call flips the text (a trailing space on alternate calls) and the fill colour, so every
    // call sets values different from the previous one.
    auto fillBaseline = [&] {
        ++flip;
        for (int k = 0; k < 25; ++k) {
            OrderKey *b = keys[static_cast<size_t>(k)];
            b->setText(names[k] + (flip % 2 ? s("") : s(" ")));
            b->setFill(flip % 2 ? QColor(212, 228, 252) : QColor(255, 0, 0));
            b->show();
        }
    };
    // The plain fill gets 2001 samples and the painted fill 501. Both counts are odd, so each
    // median is a single sample.
    const double base = median(2001, fillBaseline);
    const double basePainted = median(501, [&] {
        fillBaseline();
        host.repaint();
    });

    struct Row { const char *name; double us; double base; };
    std::vector<Row> rows;
    constexpr int kRuns = 201;

    // This row takes only 51 samples, since each click of the order key builds the full category
    // list.
    rows.push_back({"order key (options + 500 categories)", median(51, [&] { orderKey->click(); }), base});
    // Each sample makes two page touches, so it is halved to give the time of one.
    rows.push_back({"category page next+previous", median(kRuns, [&] {
                        click("LbSpeedButton31");
                        click("LbSpeedButton32");
                    }) / 2, base});

    // The two sizes alternate in one loop so that both see the same machine.
    std::vector<double> big, small;
    // The two category touches alternate within each iteration, giving 101 samples of each.
    for (int i = 0; i < 101; ++i) {
        big.push_back(elapsedUs([&] { click("dlsp1"); }));
        small.push_back(elapsedUs([&] { click("dlsp3"); }));
    }
    const double bigUs = medianOf(big);
    const double smallUs = medianOf(small);
    rows.push_back({"category touch, 2000 drinks", bigUs, base});
    rows.push_back({"category touch, small category", smallUs, base});
    rows.push_back({"category touch + repaint, 2000 drinks", median(kRuns, [&] {
                        click("dlsp1");
                        host.repaint();
                    }), basePainted});

    // Touches the big category again so the product paging below starts from that category's
    // touch.
    click("dlsp1");
    // Next then previous moves between product pages 1 and 2 and ends back on page 1.
    rows.push_back({"product page next+previous (pages 1, 2)", median(kRuns, [&] {
                        click("LbSpeedButton34");
                        click("LbSpeedButton33");
                    }) / 2, base});
    // 2000 / 25 = 80 pages. The loop clicks next 78 times, moving from page 1 to page 79, so the
    // following row pages between 79 and 80, the last page.
    for (int p = 1; p < kBigCategory / 25 - 1; ++p)
        click("LbSpeedButton34");
    rows.push_back({"product page next+previous (last of 2000)", median(kRuns, [&] {
                        click("LbSpeedButton34");
                        click("LbSpeedButton33");
                    }) / 2, base});
    click("dlsp1");
    // Re-selects the big category and moves to page 2, so the product-key rows press keys on that
    // page.
    click("LbSpeedButton34");
    // Cancel closes the product's choice without adding a line, so the ticket does not grow across
    // samples.
    rows.push_back({"product touch + cancel", median(kRuns, [&] {
                        click("slsp7");
                        click("LbSpeedButton2");
                    }), base});

    // A long ticket shows that line work does not grow with the ticket.
    for (int i = 0; i < 1000; ++i) {
        // Each touch and confirm adds one line, so the ticket holds at least 1000 lines before the
        // next row is timed.
        click("slsp3");
        click("LbSpeedButton1");
    }
    rows.push_back({"product touch + confirm (ticket of 1000+)", median(kRuns, [&] {
                        click("slsp3");
                        click("LbSpeedButton1");
                    }), base});
    rows.push_back({"product touch + confirm + repaint", median(kRuns, [&] {
                        click("slsp3");
                        click("LbSpeedButton1");
                        host.repaint();
                    }), basePainted});
    rows.push_back({"product touch + gift pair", median(kRuns, [&] {
                        click("slsp4");
                        click("zssp1");
                    }), base});
    ticket.setCurrent(ticket.size() / 2);
    rows.push_back({"\"+\" (middle line of a long ticket)", median(kRuns, [&] { click("LbSpeedButton27"); }), base});
    rows.push_back({"\"QTY\" then \"3\"", median(kRuns, [&] {
                        click("LbSpeedButton29");
                        click("SpeedButton55");
                    }), base});
    rows.push_back({"\"修改\" + cancel (line of the list shown)", median(kRuns, [&] {
                        click("LbSpeedButton42");
                        click("LbSpeedButton2");
                    }), base});
    // Only 51 samples, since each one reloads the 2000-drink category.
    rows.push_back({"category touch + \"修改\" + cancel (2000 drinks)", median(51, [&] {
                        click("dlsp1");
                        click("LbSpeedButton42");
                        click("LbSpeedButton2");
                    }), base});
    click("dlsp9"); // another category: the change key reads the product from the store
    rows.push_back({"\"修改\" + cancel (line of another category)", median(kRuns, [&] {
                        click("LbSpeedButton42");
                        click("LbSpeedButton2");
                    }), base});
    rows.push_back({"discount key + line discount", median(kRuns, [&] {
                        discountKey->click();
                        click("dzsp3");
                    }), base});
    // A whole-ticket discount touches every line by its nature: shown per line of the ticket.
    const int lines = ticket.size();
    // Only 21 samples, since each one touches every line of the long ticket.
    rows.push_back({"whole-ticket discount, per line", median(21, [&] {
                        discountKey->click();
                        click("dzsp2");
                    }) / lines, base});

    std::printf("order entry touches, median microseconds and ratio to filling one page of 25 shown keys\n");
    std::printf("(baseline %.1f us, with a repaint of the window %.1f us; %d categories, %d drinks, "
                "two of %d, the others %d)\n",
                base, basePainted, kCategories, kProducts, kBigCategory, kSmallCategory);
    // Each row is divided by its own baseline: base for plain touches and basePainted for rows
    // that include a repaint.
    for (const Row &r : rows)
        std::printf("  %-46s %9.1f us  ratio %7.2f\n", r.name, r.us, r.us / r.base);
    // This last line divides the two category-touch medians, showing how much the 2000-drink
    // category costs over a small one.
    std::printf("  %-46s %9.1f us / %.1f us  ratio %7.2f\n", "category touch, 2000 drinks / small category", bigUs,
                smallUs, bigUs / smallUs);
    return 0;
}
