/*
 * Builds, once, the list of master tables the receive copies and the lookup from change-log type
 * codes to them. build() lists fifteen entries in receive order. The option lists share their
 * names on both sides and are made by sameNames, while categories, products, cashiers and costs
 * are spelled out. The SQL text methods compose a select and a named-parameter insert from the
 * column lists. byType serves change-log codes, including one for promotions that no receive entry
 * carries.
 */
#include "MasterTable.h"

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

QStringList list(std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *n : names)
        out << s(n);
    return out;
}

// An option list: code plus named columns, same names on both sides, updated in place.
MasterTable sameNames(const char *type, const char *table, std::initializer_list<const char *> further)
{
    MasterTable t;
    t.type = s(type);
    t.local = t.source = s(table);
    t.sourceColumns = t.localColumns = QStringList{s("编码")} + list(further);
    t.key = t.order = s("编码");
    t.updated = list(further);
    return t;
}

std::vector<MasterTable> build()
{
    std::vector<MasterTable> all;

    MasterTable categories;
    categories.type = s("01");
    categories.local = s("tl_001");
    categories.source = s("cs_ma005");
    categories.sourceColumns = categories.localColumns =
        list({"id", "类别代码", "大类代码", "大类名称", "中类代码", "中类名称", "小类代码", "小类名称", "类别名称"});
    categories.key = categories.order = s("id");
    // Replace family; categories and cashiers are keyed by id and useid rather than 编码.
    categories.family = MasterTable::Family::Replace;
    all.push_back(categories);

    MasterTable products;
    products.type = s("02");
    products.local = s("tl_012");
    products.source = s("tl_500");
    // Back-office and local names differ here and are paired by position: 类别 fills 类别代码, and 大杯价
    // fills 大杯量价.
    products.sourceColumns = list({"编码", "名称", "类别", "大杯价", "中杯价", "小杯价"});
    products.localColumns = list({"编码", "名称", "类别代码", "大杯量价", "中杯量价", "小杯量价"});
    products.key = products.order = s("编码");
    products.updated = list({"名称", "类别代码", "大杯量价", "中杯量价", "小杯量价"});
    all.push_back(products);

    MasterTable cashiers;
    cashiers.type = s("03");
    cashiers.local = s("pos_login");
    cashiers.source = s("tl_poslogin");
    cashiers.sourceColumns = cashiers.localColumns = list(
        {"useid", "usename", "usepass", "adder", "tel", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"});
    cashiers.key = cashiers.order = s("useid");
    cashiers.family = MasterTable::Family::Replace;
    all.push_back(cashiers);

    all.push_back(sameNames("04", "tl_101", {"杯量"}));
    all.push_back(sameNames("05", "tl_102", {"加工温度"}));
    all.push_back(sameNames("06", "tl_103", {"糖量"}));
    all.push_back(sameNames("07", "tl_104", {"加冰度"}));
    all.push_back(sameNames("08", "tl_013", {"加料名称", "售价", "进价", "数量", "进价合计", "材料编码"}));
    all.push_back(sameNames("13", "tl_108", {"奶味"}));
    all.push_back(sameNames("14", "tl_109", {"加工说明"}));

    MasterTable costs;
    costs.type = s("09");
    costs.local = s("tl_012_1");
    costs.source = s("tl_501");
    costs.sourceColumns = costs.localColumns = list({"id", "编码", "加工状态", "大杯成本", "中杯成本", "小杯成本"});
    costs.key = costs.order = s("id");
    costs.updated = list({"编码", "加工状态", "大杯成本", "中杯成本", "小杯成本"});
    all.push_back(costs);

    // These two tables are only emptied by the receive; they have no type or source, so byType
    // never returns them and copyTable stops after its delete.
    for (const char *promotionTable : {"tl_503", "tl_504"}) {
        MasterTable cleared;
        cleared.local = s(promotionTable);
        cleared.family = MasterTable::Family::ClearOnly;
        all.push_back(cleared);
    }

    all.push_back(sameNames("11", "tl_105", {"名称", "打折值", "备注", "标志"}));
    all.push_back(sameNames("12", "tl_106", {"名称", "销售量", "赠送量", "备注"}));
    return all;
}

QString promotionType() { return s("10"); }

} // namespace

QString MasterTable::selectText() const
{
    // Example: "select 编码,杯量 from tl_101"; the caller appends its own order by.
    return QStringLiteral("select ") + sourceColumns.join(QLatin1Char(',')) + QStringLiteral(" from ") + source;
}

QString MasterTable::insertText() const
{
    // Example: "insert into tl_101(编码,杯量) values(:编码,:杯量)", with each placeholder named after its
    // local column for binding.
    return QStringLiteral("insert into ") + local + QLatin1Char('(') + localColumns.join(QLatin1Char(','))
        + QStringLiteral(") values(:") + localColumns.join(QStringLiteral(",:")) + QLatin1Char(')');
}

namespace MasterTables {

const std::vector<MasterTable> &receiveOrder()
{
    // Built on first use and kept for the program's life, so the pointers byType returns stay
    // valid.
    static const std::vector<MasterTable> all = build();
    return all;
}

const MasterTable *byType(const QString &type)
{
    // Code 10 names promotions on tl_012, which are not a receive step, so this entry is kept
    // apart from receiveOrder.
    static const MasterTable promotion = [] {
        MasterTable t;
        t.type = promotionType();
        t.local = QStringLiteral("tl_012");
        t.family = MasterTable::Family::Promotion;
        return t;
    }();
    if (type == promotion.type)
        return &promotion;
    // Entries with an empty type are skipped, so an empty code never matches the cleared tables.
    for (const MasterTable &t : receiveOrder())
        if (!t.type.isEmpty() && t.type == type)
            return &t;
    return nullptr;
}

} // namespace MasterTables
