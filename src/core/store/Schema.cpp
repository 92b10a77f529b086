/*
 * Describes every table of the register's local database in one static list and turns that list
 * into SQL. build() assembles the tables through small column helpers, and tables() caches the
 * result on first use. table() and width() search that list by name and throw std::out_of_range
 * when nothing matches. create() writes one create table per entry, with each column quoted and
 * typed by declaredType(), then one index per listed column group. All of this runs inside a
 * single transaction that rolls back if any statement throws.
 */
#include "Schema.h"

#include "SqlStatement.h"
#include "Transaction.h"

#include <stdexcept>

namespace Schema {

namespace {

// A width of 0 leaves the column open, which declaredType() turns into TEXT; a positive width
// becomes VARCHAR(width).
Column text(const char *name, int width = 0)
{
    return {QString::fromUtf8(name), Kind::Text, width};
}
Column dec(const char *name) { return {QString::fromUtf8(name), Kind::Decimal, 0}; }
Column num(const char *name) { return {QString::fromUtf8(name), Kind::Number, 0}; }
Column integer(const char *name) { return {QString::fromUtf8(name), Kind::Integer, 0}; }
Column when(const char *name) { return {QString::fromUtf8(name), Kind::DateTime, 0}; }

// Turns an index's column names into the QStringList form that Table::indexes holds, keeping their
// order, which becomes the order of the index's columns.
QStringList idx(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *n : names)
        list << QString::fromUtf8(n);
    return list;
}

// Each option table starts with a 编码 text column that is indexed on its own, and the further
// columns follow it in the order given. For tl_101 this gives the columns 编码 and 杯量 and one index,
// on 编码.
Table optionList(const char *name, std::vector<Column> further)
{
    std::vector<Column> columns{text("编码")};
    columns.insert(columns.end(), further.begin(), further.end());
    return {QString::fromUtf8(name), columns, {idx({"编码"})}};
}

// create() makes the tables, and tables() returns them, in the order they are pushed here; the
// column order within each table is its stored order.
std::vector<Table> build()
{
    std::vector<Table> t;
    t.push_back({QStringLiteral("tl_001"),
                 {text("类别代码"), text("大类代码"), text("大类名称"), text("中类代码"), text("中类名称"),
                  text("小类代码"), text("小类名称"), text("类别名称"), integer("id")},
                 {idx({"类别代码"}), idx({"id"})}});
    t.push_back({QStringLiteral("tl_012"),
                 {text("编码"), text("名称"), text("类别代码"), dec("大杯量价"), dec("中杯量价"), dec("小杯量价"),
                  dec("大杯促销价"), dec("中杯促销价"), dec("小杯促销价"), text("促销类型"), when("促销起始日期"),
                  when("促销终止日期")},
                 {idx({"编码"}), idx({"类别代码", "编码"})}});
    t.push_back({QStringLiteral("tl_012_1"),
                 {integer("id"), text("编码"), text("加工状态"), dec("大杯成本"), dec("中杯成本"), dec("小杯成本")},
                 {idx({"编码", "加工状态"}), idx({"id"})}});
    t.push_back(optionList("tl_013", {text("加料名称"), dec("售价"), dec("进价"), dec("数量"), dec("进价合计"),
                                      text("材料编码")}));
    t.push_back(optionList("tl_101", {text("杯量")}));
    t.push_back(optionList("tl_102", {text("加工温度")}));
    t.push_back(optionList("tl_103", {text("糖量")}));
    t.push_back(optionList("tl_104", {text("加冰度")}));
    t.push_back(optionList("tl_108", {text("奶味")}));
    t.push_back(optionList("tl_109", {text("加工说明")}));
    t.push_back({QStringLiteral("tl_105"),
                 {text("编码"), text("名称"), dec("打折值"), text("备注"), text("标志")},
                 {idx({"编码"})}});
    t.push_back({QStringLiteral("tl_106"),
                 {text("编码"), text("名称"), num("销售量"), num("赠送量"), text("备注")},
                 {idx({"编码"})}});
    t.push_back({QStringLiteral("tl_503"),
                 {text("促销单号"), when("促销起始日期"), when("促销终止日期")},
                 {idx({"促销单号"})}});
    t.push_back({QStringLiteral("tl_504"),
                 {text("促销单号"), text("编码"), dec("促销价大杯"), dec("促销价中杯"), dec("促销价小杯")},
                 {idx({"促销单号"}), idx({"编码"})}});
    t.push_back({QStringLiteral("pos_login"),
                 {text("useid", 10), text("usename"), text("usepass"), text("adder"), text("tel"), text("f2"),
                  text("f3"), text("f4"), text("f5"), text("f6"), text("f7"), text("f8"), text("f9"), text("f10"),
                  text("f11"), text("f12")},
                 {idx({"useid"})}});
    t.push_back({QStringLiteral("pos_datas"),
                 {integer("id"), text("类型"), text("商品编码"), text("编码2"), text("操作"), when("日期")},
                 {idx({"id"})}});
    // tl_lsb gets an empty index list, so create() makes no index for it.
    t.push_back({QStringLiteral("tl_lsb"),
                 {text("收银机代码", 3), integer("流水号"), when("日期"), when("当前日期"), text("实时上传", 1),
                  text("上传记账", 1), num("折率"), text("商店名称"), text("备注9"), text("备注10"), text("备注2", 1),
                  text("备注8"), text("备注7"), text("显示删除", 1), text("备注1")},
                 {}});
    t.push_back({QStringLiteral("tl_lsb002"),
                 {when("日期"), text("流水号", 12), text("上传标志", 1), text("班次")},
                 {idx({"流水号"}), idx({"日期", "上传标志"})}});
    t.push_back({QStringLiteral("tl_sales"),
                 {text("状态", 2), text("流水号", 12), text("编码", 13), text("名称", 50), text("单位", 10),
                  dec("单价"), dec("数量"), dec("合计"), dec("进价"), dec("进价合计"), text("条形码", 13), dec("优惠"),
                  dec("毛利"), text("类别代码", 10), text("加工备注", 100), text("加料备注", 100), when("日期"),
                  when("时间"), text("收银机代码", 3), text("收银员代码", 4), text("优惠卡", 10), text("ic卡", 10),
                  text("会员卡", 10), text("促销标志", 4), text("加工状态", 20), dec("加料进价"), text("加糖", 20),
                  text("加温", 20), text("加冰", 20), text("加奶味", 20), text("加工说明", 50)},
                 {idx({"流水号"}), idx({"日期"})}});
    // Three indexes: create() names them tl_sales002_i1, _i2 and _i3, in this order.
    t.push_back({QStringLiteral("tl_sales002"),
                 {text("流水号", 12), when("日期"), when("时间"), dec("应收金额"), dec("已收金额"), dec("应找金额"),
                  text("收银员代码", 4), text("收银机代码", 3), text("班次")},
                 {idx({"流水号"}), idx({"日期"}), idx({"收银员代码", "收银机代码", "日期"})}});
    t.push_back({QStringLiteral("tl_sales003"),
                 {text("流水号", 12), text("收款编码"), dec("金额"), when("日期"), text("收银机代码", 3),
                  text("收银员代码", 4)},
                 {idx({"流水号"}), idx({"日期"})}});
    return t;
}

// The double quotes make names outside plain ASCII, such as 编码, valid SQL identifiers.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

const std::vector<Table> &tables()
{
    // A function-local static, built once on the first call with initialisation the language makes
    // thread-safe, then shared by reference.
    static const std::vector<Table> all = build();
    return all;
}

// A linear search by exact, case-sensitive name; an unknown name throws rather than returning an
// empty table.
const Table &table(const QString &name)
{
    for (const Table &t : tables())
        if (t.name == name)
            return t;
    throw std::out_of_range("no such table: " + name.toStdString());
}

// Throws through table() for an unknown table and by itself for an unknown column. Columns that
// are not text give 0, since their helpers never set a width.
int width(const QString &tableName, const QString &columnName)
{
    for (const Column &c : table(tableName).columns)
        if (c.name == columnName)
            return c.width;
    throw std::out_of_range("no such column: " + columnName.toStdString());
}

// Decimal and Number both declare INTEGER with a trailing SQL comment, because their values are
// stored scaled by 10000: 12.5 is kept as 125000. The final return is reached only for a Kind
// value outside the enum.
QString declaredType(const Column &column)
{
    switch (column.kind) {
    case Kind::Text:
        return column.width > 0 ? QStringLiteral("VARCHAR(%1)").arg(column.width) : QStringLiteral("TEXT");
    case Kind::Decimal:
        return QStringLiteral("INTEGER /* decimal(19,4) in 1/10000 */");
    case Kind::Number:
        return QStringLiteral("INTEGER /* number in 1/10000 */");
    case Kind::Integer:
        return QStringLiteral("INTEGER");
    case Kind::DateTime:
        return QStringLiteral("TEXT /* yyyy-MM-dd[ HH:mm:ss] */");
    }
    return QStringLiteral("TEXT");
}

// The transaction is committed only after every statement has run. An exception from SqlStatement
// skips commit(), so the Transaction destructor rolls back the partly built schema.
void create(const QSqlDatabase &db)
{
    Transaction tx(db);
    for (const Table &t : tables()) {
        QStringList columns;
        for (const Column &c : t.columns)
            columns << quoted(c.name) + QLatin1Char(' ') + declaredType(c);
        // Table names go unquoted; every one listed in build() is plain ASCII, unlike many column
        // names.
        SqlStatement(db, QStringLiteral("create table ") + t.name + QStringLiteral(" (\n  ")
                             + columns.join(QStringLiteral(",\n  ")) + QStringLiteral("\n)"))
            .exec();
        // n counts within each table, so index names restart at _i1: tl_012 gets tl_012_i1 on 编码
        // and tl_012_i2 on 类别代码,编码.
        int n = 0;
        for (const QStringList &cols : t.indexes) {
            QStringList q;
            for (const QString &c : cols)
                q << quoted(c);
            SqlStatement(db, QStringLiteral("create index ") + t.name + QStringLiteral("_i") + QString::number(++n)
                                 + QStringLiteral(" on ") + t.name + QLatin1Char('(') + q.join(QLatin1Char(','))
                                 + QLatin1Char(')'))
                .exec();
        }
    }
    tx.commit();
}

} // namespace Schema
