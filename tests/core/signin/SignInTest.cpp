/*
 * Tests SignIn at three levels: judge turns one entry of id, password and shift into a Verdict
 * against the pos_login table; message maps a verdict and attempt number to prompt text, caption
 * and icon; run drives the whole sign-in through a dialog callback and a dismiss callback. run is
 * exercised with a FixedClock installed as the Clock instance, a TestDatabase, a RegisterState and
 * an OpenTicket. This lets the tests check what a successful sign-in writes into the state and
 * ticket, and which texts the ScriptedPrompter collected.
 */
#include "signin/SignIn.h"

#include "order/OpenTicket.h"
#include "store/Clock.h"
#include "store/RegisterState.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// The default shift for entries.
const QString early = QStringLiteral("早班");

struct JudgeCase
{
    // Becomes the suffix of each parameterised test's name, so it must be a valid gtest name.
    const char *name;
    QString userId;
    QString password;
    QString shift;
    SignIn::Verdict verdict;
};

class SignInJudge : public ::testing::TestWithParam<JudgeCase>
{
protected:
    static void SetUpTestSuite()
    {
        // One database serves every case; the doubled quotes in the SQL literals store q'1 and
        // a'b. The cases also rely on user 101 with password 123 coming from TestDatabase.
        file = new TestDatabase;
        file->exec(QStringLiteral("insert into pos_login(useid,usename,usepass) values('q''1','引号','a''b')"));
        file->exec(QStringLiteral("insert into pos_login(useid,usename,usepass) values('c1','大小写','Ab1')"));
    }
    static void TearDownTestSuite()
    {
        delete file;
        file = nullptr;
    }
    static TestDatabase *file;
};
TestDatabase *SignInJudge::file = nullptr;

TEST_P(SignInJudge, DecidesTheAttempt)
{
    const JudgeCase &c = GetParam();
    // The fourth entry field is the name stored on success, left empty since only the verdict is
    // checked.
    EXPECT_EQ(SignIn::judge(file->db(), {c.userId, c.password, c.shift, QString()}), c.verdict);
}

// The cases fix the order of checks: an empty id wins even when the shift is also empty; the id is
// trimmed before lookup, yet a blanks-only id is still looked up and not found; the password must
// match exactly, case and trailing blank included; and a quote is matched literally.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignInJudge,
    ::testing::Values(
        JudgeCase{"correct", QStringLiteral("101"), QStringLiteral("123"), early, SignIn::Verdict::Success},
        JudgeCase{"idPaddedWithBlanks", QStringLiteral(" 101  "), QStringLiteral("123"), early,
                  SignIn::Verdict::Success},
        JudgeCase{"emptyId", QString(), QStringLiteral("123"), early, SignIn::Verdict::EmptyId},
        JudgeCase{"emptyIdBeforeShift", QString(), QString(), QString(), SignIn::Verdict::EmptyId},
        JudgeCase{"blanksOnlyIdIsLookedUp", QStringLiteral("   "), QStringLiteral("123"), early,
                  SignIn::Verdict::UnknownUser},
        JudgeCase{"noShift", QStringLiteral("101"), QStringLiteral("123"), QString(), SignIn::Verdict::NoShift},
        JudgeCase{"unknownUser", QStringLiteral("999"), QStringLiteral("123"), early, SignIn::Verdict::UnknownUser},
        JudgeCase{"wrongPassword", QStringLiteral("101"), QStringLiteral("456"), early,
                  SignIn::Verdict::WrongPassword},
        JudgeCase{"passwordNotTrimmed", QStringLiteral("101"), QStringLiteral("123 "), early,
                  SignIn::Verdict::WrongPassword},
        JudgeCase{"passwordCaseDiffers", QStringLiteral("c1"), QStringLiteral("ab1"), early,
                  SignIn::Verdict::WrongPassword},
        JudgeCase{"passwordCaseMatches", QStringLiteral("c1"), QStringLiteral("Ab1"), early,
                  SignIn::Verdict::Success},
        JudgeCase{"quoteIsAnOrdinaryCharacter", QStringLiteral("q'1"), QStringLiteral("a'b"), early,
                  SignIn::Verdict::Success},
        JudgeCase{"quoteCannotWidenTheLookup", QStringLiteral("x' or '1'='1"), QStringLiteral("123"), early,
                  SignIn::Verdict::UnknownUser}),
    [](const ::testing::TestParamInfo<JudgeCase> &info) { return std::string(info.param.name); });

struct MessageCase
{
    SignIn::Verdict verdict;
    int attempt;
    const char *text;
    const char *caption;
    Prompter::Icon icon;
};

TEST(SignInMessage, EachFailureHasItsMessage)
{
    // A wrong password uses the warning caption and icon and switches to the exit text on attempt
    // 3; the other verdicts use information and keep their retry text even on attempt 3.
    const MessageCase cases[] = {
        {SignIn::Verdict::EmptyId, 1, "用户名不允许为空,请重新输入!", "提示", Prompter::Icon::Information},
        {SignIn::Verdict::NoShift, 2, "班次不允许为空,请重新选择!", "提示", Prompter::Icon::Information},
        {SignIn::Verdict::UnknownUser, 3, "对不起，不存在此用户请重新输入!", "提示", Prompter::Icon::Information},
        {SignIn::Verdict::WrongPassword, 1, "密码错误,请重新输入!", "警告", Prompter::Icon::Warning},
        {SignIn::Verdict::WrongPassword, 2, "密码错误,请重新输入!", "警告", Prompter::Icon::Warning},
        {SignIn::Verdict::WrongPassword, 3, "密码验证错误!程序退出!", "警告", Prompter::Icon::Warning},
    };
    for (const MessageCase &c : cases) {
        const Prompter::Message m = SignIn::message(c.verdict, c.attempt);
        EXPECT_EQ(m.text, QString::fromUtf8(c.text)) << c.attempt;
        EXPECT_EQ(m.caption, QString::fromUtf8(c.caption)) << c.text;
        EXPECT_EQ(m.icon, c.icon) << c.text;
    }
}

TEST(SignInMessage, LoginTimeUsesTheChineseDatePattern)
{
    const QDateTime at(QDate(2026, 12, 8), QTime(9, 5, 7));
    const QString text = SignIn::loginTimeText(at);
    EXPECT_TRUE(text.startsWith(QStringLiteral("登录时间:2026年12月08日"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("09:05:07"))) << text.toStdString();
    // A single-digit month is not zero-padded while the day is; 15 QChars is 登录时间: (5), the year
    // (4), 年, 3, 月, 01 and 日.
    EXPECT_EQ(SignIn::loginTimeText(QDateTime(QDate(2026, 3, 1), QTime(23, 0))).left(15),
              QStringLiteral("登录时间:2026年3月01日"));
}

// The flow with a scripted dialog: each entry is one showing, nothing is a cancel.
class SignInRun : public ::testing::Test
{
protected:
    // The fixed clock is installed for the fixture's lifetime and uninstalled in the destructor,
    // so later tests do not see a dangling instance.
    SignInRun() : clock(QDateTime(QDate(2026, 12, 12), QTime(10, 0))) { Clock::setInstance(&clock); }
    ~SignInRun() override { Clock::setInstance(nullptr); }

    SignIn::Result run(QList<std::optional<SignIn::Entry>> entries)
    {
        // Each dialog call counts one showing and returns the next scripted entry; once the script
        // is used up it returns nullopt, the same as a cancel, and the second callback counts
        // dismissals.
        return SignIn::run(
            file.db(), state, ticket,
            [&]() -> std::optional<SignIn::Entry> {
                ++shown;
                return entries.isEmpty() ? std::nullopt : entries.takeFirst();
            },
            [&] { ++dismissed; });
    }

    FixedClock clock;
    TestDatabase file;
    RegisterState state;
    OpenTicket ticket;
    // Collects the text of each prompt shown during run, read back through texts().
    ScriptedPrompter prompter;
    int shown = 0;
    int dismissed = 0;
};

SignIn::Entry entry(const QString &id, const QString &password, const QString &shift = early)
{
    // The fourth field is the name that success stores as the user name.
    return {id, password, shift, QStringLiteral("测试收银员")};
}

// Two wrong passwords are followed by success with a leading blank in the id. The state keeps the
// id as typed, the line appended beforehand is cleared, and the login time is the fixed clock's.
// The ticket number is the clock's date digits then 0001, the third prompt is the register-number
// notice, and the dialog is dismissed once.
TEST_F(SignInRun, CorrectOnTheThirdAttemptLogsIn)
{
    TicketLine line;
    ticket.append(line);
    const auto result = run({entry(QStringLiteral("101"), QStringLiteral("1")), entry(QStringLiteral("101"), QString()),
                             entry(QStringLiteral(" 101"), QStringLiteral("123"), QStringLiteral("晚班"))});
    EXPECT_EQ(result, SignIn::Result::Working);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("密码错误,请重新输入!"), QStringLiteral("密码错误,请重新输入!"),
                                             QStringLiteral("请注意需要重新设置收银机号!")}));
    EXPECT_EQ(state.userId(), QStringLiteral(" 101"));
    EXPECT_EQ(state.userName(), QStringLiteral("测试收银员"));
    EXPECT_EQ(state.shift(), QStringLiteral("晚班"));
    EXPECT_EQ(state.loginTime(), clock.now());
    EXPECT_TRUE(ticket.isEmpty());
    EXPECT_EQ(state.ticketNumber(), QStringLiteral("202612120001"));
}

TEST_F(SignInRun, ThreeFailuresOfAnyKindEndWithoutAFourthShowing)
{
    // Three failures of different verdicts end the program; the fourth entry, which would succeed,
    // is never requested, and the third text is the exit message although the first two failures
    // were not password errors.
    const auto result = run({entry(QString(), QStringLiteral("123")), entry(QStringLiteral("101"), QStringLiteral("123"), QString()),
                             entry(QStringLiteral("101"), QStringLiteral("124")), entry(QStringLiteral("101"), QStringLiteral("123"))});
    EXPECT_EQ(result, SignIn::Result::EndProgram);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("用户名不允许为空,请重新输入!"), QStringLiteral("班次不允许为空,请重新选择!"),
                                             QStringLiteral("密码验证错误!程序退出!")}));
    EXPECT_TRUE(state.userId().isEmpty());
}

TEST_F(SignInRun, CancelEndsSilently)
{
    // A cancel after one failure ends with no further message.
    EXPECT_EQ(run({entry(QStringLiteral("101"), QStringLiteral("9")), std::nullopt}), SignIn::Result::EndProgram);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("密码错误,请重新输入!")});
}

TEST_F(SignInRun, BusinessDateAfterTodayEndsAfterTheLogin)
{
    // Register 099's row has a 当前日期 later than the fixed clock's day, so the flow ends after an
    // otherwise successful login: the dialog is still dismissed and exactly one message is shown.
    file.exec(QStringLiteral("insert into tl_lsb(收银机代码,流水号,日期,当前日期) values('099',5,'2026-12-12','2026-12-20')"));
    EXPECT_EQ(run({entry(QStringLiteral("101"), QStringLiteral("123"))}), SignIn::Result::EndProgram);
    EXPECT_EQ(dismissed, 1);
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts().first().endsWith(QStringLiteral("小于收银系统日期,请修改后重新进入!")));
}

TEST(SignInLookup, NameOfTheTrimmedId)
{
    TestDatabase file;
    // The id is trimmed before lookup; an id of blanks only or one not in the table gives nullopt,
    // and 102 comes from TestDatabase.
    EXPECT_EQ(SignIn::userName(file.db(), QStringLiteral("  102 ")), std::optional<QString>(QStringLiteral("王小明")));
    EXPECT_EQ(SignIn::userName(file.db(), QStringLiteral("   ")), std::nullopt);
    EXPECT_EQ(SignIn::userName(file.db(), QStringLiteral("103")), std::nullopt);
}

} // namespace
