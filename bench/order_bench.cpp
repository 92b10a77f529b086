// Times every order-entry touch handler on a menu of 500 categories and 20,000 drinks (two
// categories holding 2,000 each) and prints each as a ratio to filling one page of 25 buttons
// from memory, the least a touch that changes a page has to do.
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
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

constexpr int kCategories = 500;
constexpr int kProducts = 20000;
constexpr int kBigCategory = 2000;

void buildMenu(const QSqlDatabase &db)
{
    DemoData::fill(db, QDate::currentDate());
    Transaction tx(db);
    SqlStatement(db, s("delete from tl_001")).exec();
    SqlStatement(db, s("delete from tl_012")).exec();
    SqlStatement(db, s("delete from tl_012_1")).exec();
    SqlStatement cat(db, s("insert into tl_001(类别代码,大类代码,大类名称) values(:c,:c,:n)"));
    for (int c = 0; c < kCategories; ++c)
        cat.bind(s("c"), QStringLiteral("K%1").arg(c, 3, 10, QLatin1Char('0')))
            .bind(s("n"), QString(s("类别") + QString::number(c))).exec();
    SqlStatement prod(db, s("insert into tl_012(编码,名称,类别代码,大杯量价,中杯量价,小杯量价,促销类型,促销起始日期,促销终止日期,大杯促销价) "
                            "values(:p,:n,:c,150000,120000,100000,'11',:from,:to,130000)"));
    SqlStatement cost(db, s("insert into tl_012_1(id,编码,加工状态,大杯成本,中杯成本,小杯成本) "
                            "values(:id,:p,:st,40000,35000,30000)"));
    const QString from = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    const QString to = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    const int rest = (kProducts - 2 * kBigCategory) / (kCategories - 2);
    int id = 0;
    for (int p = 0; p < kProducts; ++p) {
        int c;
        if (p < 2 * kBigCategory)
            c = p / kBigCategory;
        else
            c = std::min(kCategories - 1, 2 + (p - 2 * kBigCategory) / rest);
        // Codes interleave categories so that a category's drinks are not stored together.
        const QString code = QStringLiteral("P%1").arg((p * 7919) % 1000003, 7, 10, QLatin1Char('0'));
        prod.bind(s("p"), code).bind(s("n"), QString(s("饮品") + QString::number(p)))
            .bind(s("c"), QStringLiteral("K%1").arg(c, 3, 10, QLatin1Char('0')))
            .bind(s("from"), p % 3 == 0 ? from : QString()).bind(s("to"), p % 3 == 0 ? to : QString()).exec();
        for (const char *state : {"冷加工", "热加工"})
            cost.bind(s("id"), ++id).bind(s("p"), code).bind(s("st"), s(state)).exec();
    }
    tx.commit();
}

// Median time of `runs` calls, in microseconds.
double median(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    times.reserve(static_cast<size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(static_cast<double>(t.nsecsElapsed()) / 1000.0);
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[static_cast<size_t>(runs / 2)];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tealux.mdb"));
    QSqlDatabase db = LocalDatabase::create(path, QStringLiteral("bench"));
    buildMenu(db);

    RegisterState state;
    state.setRegisterDate(QDate::currentDate());
    QWidget host;
    host.resize(1024, 768);
    auto *toolbar = new QWidget(&host);
    auto *orderKey = new QPushButton(toolbar);
    auto *discountKey = new QPushButton(toolbar);
    auto *ticketArea = new QWidget(&host);
    auto *orderArea = new QWidget(&host);
    orderArea->setGeometry(311, 57, 713, 688);
    OrderScreen screen(state, [db] { return db; }, toolbar, orderKey, discountKey, ticketArea, orderArea, &host);
    host.show();
    auto key = [&](const QString &name) { return host.findChild<QPushButton *>(name); };
    auto click = [&](const char *name) { key(QString::fromLatin1(name))->click(); };

    // Baseline: one page of 25 captions shown from memory, on keys like the grids'.
    QWidget scratch(&host);
    std::vector<OrderKey *> keys;
    QStringList names;
    for (int k = 0; k < 25; ++k) {
        keys.push_back(new OrderKey(QStringLiteral("b%1").arg(k), QString(), &scratch));
        names.append(s("饮品") + QString::number(k));
    }
    int flip = 0;
    const double base = median(2001, [&] {
        ++flip;
        for (int k = 0; k < 25; ++k) {
            keys[static_cast<size_t>(k)]->setText(names[k] + (flip % 2 ? s("") : s(" ")));
            keys[static_cast<size_t>(k)]->show();
        }
    });

    struct Row { const char *name; double us; };
    std::vector<Row> rows;
    constexpr int kRuns = 201;

    rows.push_back({"order key (options + 500 categories)", median(51, [&] { orderKey->click(); })});
    rows.push_back({"category page next+previous", median(kRuns, [&] {
                        click("LbSpeedButton31");
                        click("LbSpeedButton32");
                    }) / 2});
    rows.push_back({"category touch, 2000 drinks", median(51, [&] { click("dlsp1"); })});
    rows.push_back({"product page next+previous", median(kRuns, [&] {
                        click("LbSpeedButton34");
                        click("LbSpeedButton33");
                    }) / 2});
    click("LbSpeedButton31");
    click("LbSpeedButton31");
    rows.push_back({"category touch, 32 drinks (page 3)", median(kRuns, [&] { click("dlsp5"); })});
    click("LbSpeedButton32");
    click("LbSpeedButton32");
    click("dlsp1");
    click("LbSpeedButton34");
    rows.push_back({"product touch + cancel", median(kRuns, [&] {
                        click("slsp7");
                        click("LbSpeedButton2");
                    })});

    // A long ticket shows that line work does not grow with the ticket.
    for (int i = 0; i < 1000; ++i) {
        click("slsp3");
        click("LbSpeedButton1");
    }
    rows.push_back({"product touch + confirm (ticket of 1000+)", median(kRuns, [&] {
                        click("slsp3");
                        click("LbSpeedButton1");
                    })});
    rows.push_back({"product touch + gift pair", median(kRuns, [&] {
                        click("slsp4");
                        click("zssp1");
                    })});
    OpenTicket &ticket = state.openTicket();
    ticket.setCurrent(ticket.size() / 2);
    rows.push_back({"\"+\" (middle line of a long ticket)", median(kRuns, [&] { click("LbSpeedButton27"); })});
    rows.push_back({"\"QTY\" then \"3\"", median(kRuns, [&] {
                        click("LbSpeedButton29");
                        click("SpeedButton55");
                    })});
    rows.push_back({"\"修改\" + cancel (line of the list shown)", median(kRuns, [&] {
                        click("LbSpeedButton42");
                        click("LbSpeedButton2");
                    })});
    click("LbSpeedButton32");
    click("dlsp9"); // another category: the change key reads the product from the store
    rows.push_back({"\"修改\" + cancel (line of another category)", median(kRuns, [&] {
                        click("LbSpeedButton42");
                        click("LbSpeedButton2");
                    })});
    rows.push_back({"discount key + line discount", median(kRuns, [&] {
                        discountKey->click();
                        click("dzsp3");
                    })});
    // A whole-ticket discount touches every line by its nature: shown per line of the ticket.
    const int lines = ticket.size();
    rows.push_back({"whole-ticket discount, per line", median(21, [&] {
                        discountKey->click();
                        click("dzsp2");
                    }) / lines});

    std::printf("order entry touch handlers, median time as a ratio to filling one page of 25 buttons\n");
    std::printf("(baseline %.1f us; %d categories, %d drinks, the largest category %d)\n", base, kCategories,
                kProducts, kBigCategory);
    for (const Row &r : rows)
        std::printf("  %-46s %8.1f us  ratio %7.2f\n", r.name, r.us, r.us / base);
    return 0;
}
