/*
 * Fills a new database, in one transaction, with demo data: categories, thirty products with
 * per-size prices and cold and hot costs, and two promotions dated around the given day. It also
 * adds option lists, additions, discounts, gift offers and two cashier logins. Each table gets one
 * prepared SqlStatement that is rebound and executed per row. Text goes through s() to read UTF-8
 * literals, and amounts go through money() to Money's stored form, with a missing size stored as
 * null.
 */
#include "DemoData.h"

#include "Money.h"
#include "SqlDates.h"
#include "SqlStatement.h"
#include "Transaction.h"

#include <QStringList>
#include <optional>

namespace DemoData {

namespace {

// The SQL and column names here are UTF-8 literals, so each is converted before use.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// A null pointer gives a null qlonglong-typed QVariant, bound as SQL NULL for a size the product
// does not sell. Otherwise, for example, "12" is stored as Money::fromText("12").toStored().
QVariant money(const char *text)
{
    if (!text)
        return QVariant(QMetaType::fromType<qlonglong>());
    return Money::fromText(s(text)).toStored();
}

// One menu row: the three price strings are large, medium and small, with nullptr for a size not
// sold.
struct Product
{
    const char *code;
    const char *name;
    const char *category;
    const char *large;
    const char *medium;
    const char *small;
};

// Codes are numbered from 01 in list order, so the third name gets "03". The table and column
// names are spliced into the SQL text, while the name itself is bound.
void insertOptions(const QSqlDatabase &db, const char *table, const char *column,
                   std::initializer_list<const char *> names)
{
    SqlStatement st(db, s("insert into ") + s(table) + s("(编码,") + s(column) + s(") values(:编码,:名称)"));
    int n = 0;
    for (const char *name : names) {
        st.bind(s("编码"), QStringLiteral("%1").arg(++n, 2, 10, QLatin1Char('0'))).bind(s("名称"), s(name)).exec();
    }
}

} // namespace

void fill(const QSqlDatabase &db, const QDate &today)
{
    // Every insert below shares this transaction, committed at the end of fill.
    Transaction tx(db);

    SqlStatement cat(db, s("insert into tl_001(类别代码,大类代码,大类名称,中类代码,中类名称,小类代码,小类名称,类别名称,id) "
                           "values(:类别代码,:大类代码,:大类名称,:中类代码,:中类名称,'','',:大类名称,:id)"));
    // Codes come from the list position: index 2 gives category code "03", middle code "0301" and
    // id 3. Small-category fields stay empty, and the category name repeats the large name.
    const QStringList categories{s("奶茶"), s("果茶"), s("咖啡"), s("纯茶"), s("奶盖茶"), s("冰沙"), s("鲜奶"), s("特调")};
    for (int i = 0; i < categories.size(); ++i) {
        const QString code = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        cat.bind(s("类别代码"), code).bind(s("大类代码"), code).bind(s("大类名称"), categories[i])
            .bind(s("中类代码"), QString(code + s("01"))).bind(s("中类名称"), categories[i]).bind(s("id"), i + 1).exec();
    }

    // The first two digits of each product code match its category code.
    const Product products[] = {
        {"0101001", "珍珠奶茶", "01", "12", "10", "8"},
        {"0101002", "红豆奶茶", "01", "13", "11", "9"},
        {"0101003", "布丁奶茶", "01", "14", "12", nullptr},
        {"0101004", "芋圆奶茶", "01", "15", "13", nullptr},
        {"0101005", "椰果奶茶", "01", "12", "10", "8"},
        {"0101006", "阿萨姆奶茶", "01", "11", "9", "7"},
        {"0201001", "百香果绿茶", "02", "14", "12", nullptr},
        {"0201002", "柠檬红茶", "02", "10", "8", "6"},
        {"0201003", "葡萄多多", "02", "18", "16", nullptr},
        {"0201004", "满杯橙子", "02", "16", "14", nullptr},
        {"0201005", "芒果西米露", "02", "17", nullptr, nullptr},
        {"0301001", "美式咖啡", "03", "16", "14", nullptr},
        {"0301002", "拿铁咖啡", "03", "20", "18", "15"},
        {"0301003", "卡布奇诺", "03", "20", "18", "15"},
        {"0301004", "焦糖玛奇朵", "03", "24", "22", nullptr},
        {"0301005", "摩卡咖啡", "03", "24", "22", nullptr},
        {"0401001", "茉莉绿茶", "04", "8", "6", "5"},
        {"0401002", "四季春茶", "04", "9", "7", "6"},
        {"0401003", "冻顶乌龙", "04", "10", "8", nullptr},
        {"0401004", "铁观音", "04", "12", "10", nullptr},
        {"0501001", "芝士奶盖绿茶", "05", "16", "14", nullptr},
        {"0501002", "芝士奶盖红茶", "05", "16", "14", nullptr},
        {"0501003", "芝士莓莓", "05", "20", nullptr, nullptr},
        {"0601001", "抹茶冰沙", "06", "18", "16", nullptr},
        {"0601002", "芒果冰沙", "06", "18", "16", nullptr},
        {"0601003", "草莓冰沙", "06", "19", "17", nullptr},
        {"0701001", "鲜奶红茶", "07", "15", "13", "11"},
        {"0701002", "黑糖鲜奶", "07", "16", "14", nullptr},
        {"0801001", "杨枝甘露", "08", "20", "18", nullptr},
        {"0801002", "生椰拿铁", "08", "22", "20", nullptr},
    };
    SqlStatement prod(db, s("insert into tl_012(编码,名称,类别代码,大杯量价,中杯量价,小杯量价) "
                            "values(:编码,:名称,:类别代码,:大,:中,:小)"));
    SqlStatement cost(db, s("insert into tl_012_1(id,编码,加工状态,大杯成本,中杯成本,小杯成本) "
                            "values(:id,:编码,:加工状态,:大,:中,:小)"));
    // Two cost rows per product, cold then hot, so ids run from 1 to 60 across the thirty
    // products.
    int costId = 0;
    for (const Product &p : products) {
        prod.bind(s("编码"), s(p.code)).bind(s("名称"), s(p.name)).bind(s("类别代码"), s(p.category))
            .bind(s("大"), money(p.large)).bind(s("中"), money(p.medium)).bind(s("小"), money(p.small)).exec();
        // Cups cost about a third of their price; a hot drink costs a little more to make.
        for (const char *state : {"冷加工", "热加工"}) {
            const bool hot = QByteArray(state) == "热加工";
            auto costOf = [&](const char *price) -> QVariant {
                if (!price)
                    return QVariant(QMetaType::fromType<qlonglong>());
                // For example, a large price of 12 costs 3.6 cold and 4.1 hot; a missing price
                // gives a null cost.
                Money c = Money::fromText(s(price)).times(Money::fromText(s("0.3")));
                if (hot)
                    c += Money::fromText(s("0.5"));
                return c.toStored();
            };
            cost.bind(s("id"), ++costId).bind(s("编码"), s(p.code)).bind(s("加工状态"), s(state))
                .bind(s("大"), costOf(p.large)).bind(s("中"), costOf(p.medium)).bind(s("小"), costOf(p.small)).exec();
        }
    }

    // One promotion running this week, one that has ended.
    SqlStatement promo(db, s("update tl_012 set 促销类型='11',大杯促销价=:大,中杯促销价=:中,小杯促销价=:小,"
                             "促销起始日期=:起,促销终止日期=:止 where 编码=:编码"));
    // The running promotion spans two days ago to four days ahead. The ended one, below, spans
    // twenty days ago to three days ago. Every placeholder is rebound for the second product.
    promo.bind(s("编码"), s("0101001")).bind(s("大"), money("10")).bind(s("中"), money("8")).bind(s("小"), money("0"))
        .bind(s("起"), SqlDates::dateText(today.addDays(-2))).bind(s("止"), SqlDates::dateText(today.addDays(4))).exec();
    promo.bind(s("编码"), s("0301002")).bind(s("大"), money("16")).bind(s("中"), money("14")).bind(s("小"), money("12"))
        .bind(s("起"), SqlDates::dateText(today.addDays(-20))).bind(s("止"), SqlDates::dateText(today.addDays(-3))).exec();

    insertOptions(db, "tl_101", "杯量", {"大杯", "中杯", "小杯"});
    insertOptions(db, "tl_104", "加冰度", {"正常冰", "少冰", "去冰", "多冰"});
    insertOptions(db, "tl_102", "加工温度", {"常温", "温热", "热饮"});
    insertOptions(db, "tl_103", "糖量", {"正常糖", "七分糖", "半糖", "三分糖", "无糖"});
    insertOptions(db, "tl_108", "奶味", {"标准奶", "浓奶"});
    insertOptions(db, "tl_109", "加工说明", {"打包", "堂食", "少料", "去茶底", "分装"});

    struct Addition { const char *name; const char *price; const char *cost; };
    const Addition additions[] = {
        {"珍珠", "1", "0.3"}, {"椰果", "1", "0.3"}, {"布丁", "2", "0.6"}, {"仙草", "1", "0.3"},
        {"红豆", "2", "0.5"}, {"芋圆", "2", "0.6"}, {"奶盖", "3", "1"},   {"燕麦", "2", "0.5"},
        {"芦荟", "1", "0.3"}, {"西米", "1", "0.2"}, {"爆爆珠", "2", "0.6"}, {"咖啡冻", "2", "0.5"},
    };
    SqlStatement add(db, s("insert into tl_013(编码,加料名称,售价,进价,数量,进价合计,材料编码) "
                           "values(:编码,:名称,:售价,:进价,:数量,:进价,:材料)"));
    // Codes run from 01 to 12, with material codes "M01" to "M12". The one cost placeholder fills
    // both cost columns, so the cost total equals the unit cost at quantity 1.
    int n = 0;
    for (const Addition &a : additions) {
        const QString code = QStringLiteral("%1").arg(++n, 2, 10, QLatin1Char('0'));
        add.bind(s("编码"), code).bind(s("名称"), s(a.name)).bind(s("售价"), money(a.price))
            .bind(s("进价"), money(a.cost)).bind(s("数量"), money("1")).bind(s("材料"), QString(s("M") + code)).exec();
    }

    // Rates are stored as Money, with 0 for the free-of-charge entry; only code 02 carries a flag,
    // and the rest are empty.
    SqlStatement disc(db, s("insert into tl_105(编码,名称,打折值,备注,标志) values(:编码,:名称,:值,'',:标志)"));
    struct Discount { const char *code; const char *name; const char *rate; const char *flag; };
    for (const Discount &d : {Discount{"01", "九五折", "0.95", ""}, Discount{"02", "全场八八折", "0.88", "全场"},
                              Discount{"03", "八折", "0.8", ""}, Discount{"04", "会员九折", "0.9", ""},
                              Discount{"05", "员工七折", "0.7", ""}, Discount{"06", "免单", "0", ""}})
        disc.bind(s("编码"), s(d.code)).bind(s("名称"), s(d.name)).bind(s("值"), money(d.rate))
            .bind(s("标志"), s(d.flag)).exec();

    // Buy and free counts are stored as Money amounts.
    SqlStatement gift(db, s("insert into tl_106(编码,名称,销售量,赠送量,备注) values(:编码,:名称,:买,:送,'')"));
    struct Gift { const char *code; const char *name; const char *buy; const char *free; };
    for (const Gift &g : {Gift{"01", "买二送一", "2", "1"}, Gift{"02", "买一送一", "1", "1"},
                          Gift{"03", "集满三杯", "3", "0"}})
        gift.bind(s("编码"), s(g.code)).bind(s("名称"), s(g.name)).bind(s("买"), money(g.buy))
            .bind(s("送"), money(g.free)).exec();

    SqlStatement user(db, s("insert into pos_login(useid,usename,usepass) values(:id,:名,:密)"));
    // The test login uses the header's functions, so the dialog's hint and the stored row agree; a
    // second cashier follows with its own id and password.
    user.bind(s("id"), testUserId()).bind(s("名"), s("测试收银员")).bind(s("密"), testPassword()).exec();
    user.bind(s("id"), s("102")).bind(s("名"), s("王小明")).bind(s("密"), s("456")).exec();

    // Nothing inserted above is committed until this point.
    tx.commit();
}

} // namespace DemoData
