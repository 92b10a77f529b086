/*
 * Checks PasswordChange::change against a fresh TestDatabase for each case. Each case gives the
 * user id and the three typed entries, then checks the outcome, 101's stored password, and that
 * 102's password stays "456". Together the cases pin down which entries are trimmed, that case
 * matters, and that the mismatch test comes before the old-password test.
 */
#include "admin/PasswordChange.h"

#include "store/SqlStatement.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using Outcome = PasswordChange::Outcome;

struct ChangeCase
{
    const char *name;
    QString userId;
    QString oldPassword;
    QString newPassword;
    QString repeated;
    Outcome outcome;
    QString stored; // 101's password afterwards
};

// This is 101's password before any change; every failed case expects it unchanged.
const QString original = QStringLiteral("123");

class PasswordChangeCases : public ::testing::TestWithParam<ChangeCase>
{};

TEST_P(PasswordChangeCases, ChangesOnlyTheMatchingRow)
{
    const ChangeCase &c = GetParam();
    TestDatabase file;
    EXPECT_EQ(PasswordChange::change(file.db(), c.userId, c.oldPassword, c.newPassword, c.repeated), c.outcome);
    EXPECT_EQ(file.scalar(QStringLiteral("select usepass from pos_login where useid='101'")).toString(), c.stored);
    // An empty new password is stored as empty text, never as NULL.
    EXPECT_FALSE(file.scalar(QStringLiteral("select usepass from pos_login where useid='101'")).isNull());
    EXPECT_EQ(file.scalar(QStringLiteral("select usepass from pos_login where useid='102'")).toString(),
              QStringLiteral("456"));
}

// Case by case, the new and repeated entries are trimmed before comparing, so " x7 " equals "x7  "
// and "x7" is stored. The old entry is trimmed too, and "ab" differs from "AB". A mismatch wins
// even with a wrong old password. The user id is not trimmed, so " 101" finds no row and reads as
// a wrong old password. A quoted old entry that does not equal the password matches nothing. Each
// name becomes the test name's suffix, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordChangeCases,
    ::testing::Values(
        ChangeCase{"changed", QStringLiteral("101"), QStringLiteral("123"), QStringLiteral("A9"), QStringLiteral("A9"),
                   Outcome::Changed, QStringLiteral("A9")},
        ChangeCase{"newEntriesTrimmed", QStringLiteral("101"), QStringLiteral("123"), QStringLiteral(" x7 "),
                   QStringLiteral("x7  "), Outcome::Changed, QStringLiteral("x7")},
        ChangeCase{"oldTrimmed", QStringLiteral("101"), QStringLiteral("  123 "), QStringLiteral("9"),
                   QStringLiteral("9"), Outcome::Changed, QStringLiteral("9")},
        ChangeCase{"emptyPassword", QStringLiteral("101"), QStringLiteral("123"), QString(), QStringLiteral("  "),
                   Outcome::Changed, QString()},
        ChangeCase{"caseDiffers", QStringLiteral("101"), QStringLiteral("123"), QStringLiteral("ab"),
                   QStringLiteral("AB"), Outcome::Mismatch, original},
        ChangeCase{"mismatchBeforeOldCheck", QStringLiteral("101"), QStringLiteral("wrong"), QStringLiteral("1"),
                   QStringLiteral("2"), Outcome::Mismatch, original},
        ChangeCase{"wrongOld", QStringLiteral("101"), QStringLiteral("124"), QStringLiteral("1"), QStringLiteral("1"),
                   Outcome::WrongOld, original},
        ChangeCase{"idRecordedWithBlanks", QStringLiteral(" 101"), QStringLiteral("123"), QStringLiteral("1"),
                   QStringLiteral("1"), Outcome::WrongOld, original},
        ChangeCase{"quoteInOldPassword", QStringLiteral("101"), QStringLiteral("' or '1'='1"), QStringLiteral("1"),
                   QStringLiteral("1"), Outcome::WrongOld, original}),
    [](const ::testing::TestParamInfo<ChangeCase> &info) { return std::string(info.param.name); });

// A quote inside a stored or typed password is compared and stored as one plain character, in the
// old entry and the new one alike.
TEST(PasswordChange, QuoteIsAnOrdinaryCharacter)
{
    TestDatabase file;
    file.exec(QStringLiteral("update pos_login set usepass='a''b' where useid='101'"));
    EXPECT_EQ(PasswordChange::change(file.db(), QStringLiteral("101"), QStringLiteral("a'b"), QStringLiteral("c'd"),
                                     QStringLiteral("c'd")),
              Outcome::Changed);
    EXPECT_EQ(file.scalar(QStringLiteral("select usepass from pos_login where useid='101'")).toString(),
              QStringLiteral("c'd"));
    // An empty password can itself be changed again.
    EXPECT_EQ(PasswordChange::change(file.db(), QStringLiteral("101"), QStringLiteral("c'd"), QString(), QString()),
              Outcome::Changed);
    // An empty old entry matches the empty password stored just before.
    EXPECT_EQ(PasswordChange::change(file.db(), QStringLiteral("101"), QString(), QStringLiteral("5"),
                                     QStringLiteral("5")),
              Outcome::Changed);
}

// Each outcome has its own text, always under the caption "提示" and with no icon.
TEST(PasswordChange, Messages)
{
    const std::pair<Outcome, QString> cases[] = {{Outcome::Changed, QStringLiteral("密码修改成功!")},
                                                 {Outcome::Mismatch, QStringLiteral("两次输入的密码不一致,请重新输入")},
                                                 {Outcome::WrongOld, QStringLiteral("原密码不对,请重新输入!")}};
    for (const auto &[outcome, text] : cases) {
        const Prompter::Message m = PasswordChange::message(outcome);
        EXPECT_EQ(m.text, text);
        EXPECT_EQ(m.caption, QStringLiteral("提示"));
        EXPECT_EQ(m.icon, Prompter::Icon::None);
    }
}

} // namespace
