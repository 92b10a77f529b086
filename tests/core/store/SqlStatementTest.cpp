/*
 * Exercises SqlStatement's rewrite of named placeholders into positional ones, its binding of
 * values by name on a test database, the DbError it throws for engine failures and unknown names,
 * and Transaction's rollback when it is destroyed without commit.
 */
#include "store/SqlStatement.h"
#include "store/Transaction.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlStatement, RewritesNamesOfAnyScriptToPositions)
{
    // Names may use any script; text inside quotes or comments and a double colon are left alone,
    // and a name used twice is listed twice in order of appearance, as the third case shows with
    // :a.
    struct Case { const char *sql; const char *out; QStringList names; };
    const Case cases[] = {
        {"select * from pos_login where useid=:idnum", "select * from pos_login where useid=?", {QStringLiteral("idnum")}},
        {"where 流水号=:流水号 and ic卡=:ic卡", "where 流水号=? and ic卡=?", {QStringLiteral("流水号"), QStringLiteral("ic卡")}},
        {"values(:a,':b',\":c\",:a)", "values(?,':b',\":c\",?)", {QStringLiteral("a"), QStringLiteral("a")}},
        {"select '12:30' /* HH:mm */, x::text", "select '12:30' /* HH:mm */, x::text", {}},
    };
    for (const Case &c : cases) {
        QStringList names;
        EXPECT_EQ(SqlStatement::positional(QString::fromUtf8(c.sql), &names), QString::fromUtf8(c.out)) << c.sql;
        EXPECT_EQ(names, c.names) << c.sql;
    }
}

TEST(SqlStatement, BindsChineseNamesAndQuotesAsPlainValues)
{
    TestDatabase file(TestDatabase::Content::Empty);
    // The id holds a quote and a statement terminator, so a match on read-back shows it travelled
    // as a bound value rather than as SQL text.
    const QString id = QStringLiteral("1'0; drop table pos_login;--");
    SqlStatement(file.db(), QStringLiteral("insert into pos_login(useid,usename,usepass) values(:useid,:名字,:密码)"))
        .bind(QStringLiteral("useid"), id)
        .bind(QStringLiteral("名字"), QStringLiteral("张'三"))
        .bind(QStringLiteral("密码"), QStringLiteral("a\"b"))
        .exec();
    SqlStatement q(file.db(), QStringLiteral("select usename,usepass from pos_login where useid=:idnum"));
    q.bind(QStringLiteral("idnum"), id).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("张'三"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("a\"b"));
    EXPECT_EQ(q.value(QStringLiteral("usepass")).toString(), QStringLiteral("a\"b"));
    // A column the statement did not select is an error, not an empty value.
    EXPECT_THROW(q.value(QStringLiteral("adder")), DbError);
}

TEST(SqlStatement, FailuresThrowWithTheEnginesText)
{
    TestDatabase file(TestDatabase::Content::Empty);
    try {
        SqlStatement(file.db(), QStringLiteral("select * from no_such_table")).exec();
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("no_such_table"))) << e.text().toStdString();
    }
    SqlStatement st(file.db(), QStringLiteral("select :a"));
    // Binding a name the statement does not contain throws at bind time, before exec is ever
    // reached.
    EXPECT_THROW(st.bind(QStringLiteral("b"), 1), DbError);
}

TEST(Transaction, RollsBackUnlessCommitted)
{
    TestDatabase file(TestDatabase::Content::Empty);
    const QString insert = QStringLiteral("insert into tl_101(编码,杯量) values('01','大杯')");
    try {
        // The second insert fails, the exception leaves this scope before commit, and the
        // destructor undoes the first insert, so the count below is zero.
        Transaction tx(file.db());
        SqlStatement(file.db(), insert).exec();
        SqlStatement(file.db(), QStringLiteral("insert into nowhere values(1)")).exec();
        tx.commit();
    } catch (const DbError &) {
    }
    EXPECT_EQ(file.scalar(QStringLiteral("select count(*) from tl_101")).toInt(), 0);
    {
        Transaction tx(file.db());
        SqlStatement(file.db(), insert).exec();
        tx.commit();
    }
    EXPECT_EQ(file.scalar(QStringLiteral("select count(*) from tl_101")).toInt(), 1);
}

} // namespace
