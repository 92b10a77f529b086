#include "store/Schema.h"
#include "store/SqlStatement.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Returns one "name type" entry per column, in cid order, which is the order the columns were
// declared in; an unknown table gives an empty list.
QStringList columnsOf(const QSqlDatabase &db, const QString &table)
{
    QStringList names;
    SqlStatement q(db, QStringLiteral("select name, type from pragma_table_info(:t) order by cid"));
    q.bind(QStringLiteral("t"), table).exec();
    while (q.next())
        names << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    return names;
}

// Nothing is trimmed, so the column lists below must have no spaces after their commas.
QStringList split(const char *list)
{
    return QString::fromUtf8(list).split(QLatin1Char(','));
}

// The file's columns, in stored order, with the declared types that carry widths and kinds.
TEST(Schema, NewFileHasEveryTableColumnByColumn)
{
    TestDatabase file(TestDatabase::Content::Empty);
    struct Case { const char *table; const char *columns; };
    const Case cases[] = {
        {"tl_001", "类别代码 TEXT,大类代码 TEXT,大类名称 TEXT,中类代码 TEXT,中类名称 TEXT,小类代码 TEXT,小类名称 TEXT,类别名称 TEXT,id INTEGER"},
        {"tl_012", "编码 TEXT,名称 TEXT,类别代码 TEXT,大杯量价 INTEGER,中杯量价 INTEGER,小杯量价 INTEGER,大杯促销价 INTEGER,"
                   "中杯促销价 INTEGER,小杯促销价 INTEGER,促销类型 TEXT,促销起始日期 TEXT,促销终止日期 TEXT"},
        {"tl_012_1", "id INTEGER,编码 TEXT,加工状态 TEXT,大杯成本 INTEGER,中杯成本 INTEGER,小杯成本 INTEGER"},
        {"tl_013", "编码 TEXT,加料名称 TEXT,售价 INTEGER,进价 INTEGER,数量 INTEGER,进价合计 INTEGER,材料编码 TEXT"},
        {"tl_101", "编码 TEXT,杯量 TEXT"},
        {"tl_102", "编码 TEXT,加工温度 TEXT"},
        {"tl_103", "编码 TEXT,糖量 TEXT"},
        {"tl_104", "编码 TEXT,加冰度 TEXT"},
        {"tl_108", "编码 TEXT,奶味 TEXT"},
        {"tl_109", "编码 TEXT,加工说明 TEXT"},
        {"tl_105", "编码 TEXT,名称 TEXT,打折值 INTEGER,备注 TEXT,标志 TEXT"},
        {"tl_106", "编码 TEXT,名称 TEXT,销售量 INTEGER,赠送量 INTEGER,备注 TEXT"},
        {"tl_503", "促销单号 TEXT,促销起始日期 TEXT,促销终止日期 TEXT"},
        {"tl_504", "促销单号 TEXT,编码 TEXT,促销价大杯 INTEGER,促销价中杯 INTEGER,促销价小杯 INTEGER"},
        {"pos_login", "useid VARCHAR(10),usename TEXT,usepass TEXT,adder TEXT,tel TEXT,f2 TEXT,f3 TEXT,f4 TEXT,f5 TEXT,"
                      "f6 TEXT,f7 TEXT,f8 TEXT,f9 TEXT,f10 TEXT,f11 TEXT,f12 TEXT"},
        {"pos_datas", "id INTEGER,类型 TEXT,商品编码 TEXT,编码2 TEXT,操作 TEXT,日期 TEXT"},
        {"tl_lsb", "收银机代码 VARCHAR(3),流水号 INTEGER,日期 TEXT,当前日期 TEXT,实时上传 VARCHAR(1),上传记账 VARCHAR(1),"
                   "折率 INTEGER,商店名称 TEXT,备注9 TEXT,备注10 TEXT,备注2 VARCHAR(1),备注8 TEXT,备注7 TEXT,"
                   "显示删除 VARCHAR(1),备注1 TEXT"},
        {"tl_lsb002", "日期 TEXT,流水号 VARCHAR(12),上传标志 VARCHAR(1),班次 TEXT"},
        {"tl_sales", "状态 VARCHAR(2),流水号 VARCHAR(12),编码 VARCHAR(13),名称 VARCHAR(50),单位 VARCHAR(10),单价 INTEGER,"
                     "数量 INTEGER,合计 INTEGER,进价 INTEGER,进价合计 INTEGER,条形码 VARCHAR(13),优惠 INTEGER,毛利 INTEGER,"
                     "类别代码 VARCHAR(10),加工备注 VARCHAR(100),加料备注 VARCHAR(100),日期 TEXT,时间 TEXT,"
                     "收银机代码 VARCHAR(3),收银员代码 VARCHAR(4),优惠卡 VARCHAR(10),ic卡 VARCHAR(10),会员卡 VARCHAR(10),"
                     "促销标志 VARCHAR(4),加工状态 VARCHAR(20),加料进价 INTEGER,加糖 VARCHAR(20),加温 VARCHAR(20),"
                     "加冰 VARCHAR(20),加奶味 VARCHAR(20),加工说明 VARCHAR(50)"},
        {"tl_sales002", "流水号 VARCHAR(12),日期 TEXT,时间 TEXT,应收金额 INTEGER,已收金额 INTEGER,应找金额 INTEGER,"
                        "收银员代码 VARCHAR(4),收银机代码 VARCHAR(3),班次 TEXT"},
        {"tl_sales003", "流水号 VARCHAR(12),收款编码 TEXT,金额 INTEGER,日期 TEXT,收银机代码 VARCHAR(3),收银员代码 VARCHAR(4)"},
    };
    QStringList expectedTables;
    for (const Case &c : cases) {
        expectedTables << QString::fromUtf8(c.table);
        QStringList expected;
        // Each entry is already in the "name type" form that columnsOf produces, so the two lists
        // can be compared directly.
        for (const QString &pair : split(c.columns))
            expected << pair;
        EXPECT_EQ(columnsOf(file.db(), QString::fromUtf8(c.table)), expected) << c.table;
    }
    // The table count must equal the number of listed cases, so a table added to Schema without a
    // case here fails the test.
    EXPECT_EQ(Schema::tables().size(), expectedTables.size());
    // tl_sales has 31 columns in Schema, which matches the length of its list above.
    EXPECT_EQ(Schema::table(QStringLiteral("tl_sales")).columns.size(), 31u);
}

TEST(Schema, LookedUpColumnsAreIndexed)
{
    TestDatabase file(TestDatabase::Content::Empty);
    // Each pair is a table and a column the code looks rows up by.
    const char *lookups[][2] = {
        {"tl_001", "类别代码"}, {"tl_012", "编码"}, {"tl_012", "类别代码"}, {"tl_012_1", "编码"}, {"pos_login", "useid"},
        {"tl_sales", "流水号"}, {"tl_sales", "日期"}, {"tl_sales002", "流水号"}, {"tl_sales002", "日期"},
        {"tl_lsb002", "流水号"}, {"tl_lsb002", "日期"}, {"tl_sales003", "流水号"}, {"pos_datas", "id"},
    };
    for (const auto &l : lookups) {
        // Joins every index of the table with the columns it covers. seqno=0 keeps only an index's
        // first column, since only an index that begins with the column can serve a lookup on that
        // column alone.
        SqlStatement q(file.db(), QStringLiteral("select count(*) from pragma_index_list(:t) as il "
                                                 "join pragma_index_info(il.name) as ii where ii.seqno=0 and ii.name=:c"));
        q.bind(QStringLiteral("t"), QString::fromUtf8(l[0])).bind(QStringLiteral("c"), QString::fromUtf8(l[1])).exec();
        ASSERT_TRUE(q.next());
        // At least one such index is required; a second index on the same column also passes.
        EXPECT_GE(q.value(0).toInt(), 1) << l[0] << "." << l[1];
    }
}

} // namespace
