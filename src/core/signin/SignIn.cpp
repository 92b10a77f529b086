/*
 * Checks sign-in entries against the pos_login table and drives the sign-in loop. run asks the
 * caller's dialog callback for an Entry and judges it with judge. On failure it shows message's
 * text through the Prompter. After a success it records the login in RegisterState, dismisses the
 * dialog, reopens the open ticket and loads the register settings. userName serves the dialog's
 * lookup of a name from a typed id, and loginTimeText formats the login moment.
 */
#include "SignIn.h"

#include "order/OpenTicket.h"
#include "store/Clock.h"
#include "store/RegisterSettings.h"
#include "store/RegisterState.h"
#include "store/SqlStatement.h"

#include <QLocale>

namespace SignIn {

namespace {

struct User
{
    QString name;
    QString password;
};

// Looks up the id exactly as given and reads the first matching row's name and password; no row
// gives nothing.
std::optional<User> findUser(const QSqlDatabase &db, const QString &trimmedId)
{
    SqlStatement q(db, QStringLiteral("select * from pos_login where useid=:idnum"));
    q.bind(QStringLiteral("idnum"), trimmedId).exec();
    if (!q.next())
        return std::nullopt;
    return User{q.value(QStringLiteral("usename")).toString(), q.value(QStringLiteral("usepass")).toString()};
}

} // namespace

std::optional<QString> userName(const QSqlDatabase &db, const QString &typedId)
{
    const QString id = typedId.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    const auto user = findUser(db, id);
    if (!user)
        return std::nullopt;
    return user->name;
}

// Empty id is checked first and missing shift second, so no query runs until both are present. The
// password is compared exactly, without trimming.
Verdict judge(const QSqlDatabase &db, const Entry &entry)
{
    // Blanks alone count as a typed id; they are then looked up as an empty one.
    if (entry.userId.isEmpty())
        return Verdict::EmptyId;
    if (entry.shift.isEmpty())
        return Verdict::NoShift;
    const auto user = findUser(db, entry.userId.trimmed());
    if (!user)
        return Verdict::UnknownUser;
    return entry.password == user->password ? Verdict::Success : Verdict::WrongPassword;
}

// Success gives an empty message. A wrong password on attempts 1 and 2 asks for a retry; on
// attempt 3 (maxAttempts) it shows the exit text instead. Other verdicts read the same on every
// attempt.
Prompter::Message message(Verdict verdict, int attempt)
{
    const QString notice = QStringLiteral("提示");
    switch (verdict) {
    case Verdict::Success:
        return {};
    case Verdict::EmptyId:
        return {QStringLiteral("用户名不允许为空,请重新输入!"), notice, Prompter::Icon::Information};
    case Verdict::NoShift:
        return {QStringLiteral("班次不允许为空,请重新选择!"), notice, Prompter::Icon::Information};
    case Verdict::UnknownUser:
        return {QStringLiteral("对不起，不存在此用户请重新输入!"), notice, Prompter::Icon::Information};
    case Verdict::WrongPassword:
        return {attempt < maxAttempts ? QStringLiteral("密码错误,请重新输入!") : QStringLiteral("密码验证错误!程序退出!"),
                QStringLiteral("警告"), Prompter::Icon::Warning};
    }
    return {};
}

QString loginTimeText(const QDateTime &at)
{
    const QLocale locale = QLocale::system();
    // The date pattern is followed directly by the long time, with no blank between them.
    return QStringLiteral("登录时间:") + locale.toString(at.date(), QStringLiteral("yyyy'年'M'月'dd'日'"))
        + locale.toString(at.time(), QLocale::LongFormat);
}

Result run(const QSqlDatabase &db, RegisterState &state, OpenTicket &ticket, const std::function<std::optional<Entry>()> &ask,
           const std::function<void()> &dismiss)
{
    std::optional<Entry> accepted;
    // Every failed verdict, an empty id or missing shift included, uses up one of the three
    // attempts.
    for (int attempt = 1; attempt <= maxAttempts && !accepted; ++attempt) {
        const std::optional<Entry> entry = ask();
        // Cancelling ends the program at once, without a message.
        if (!entry)
            return Result::EndProgram;
        const Verdict verdict = judge(db, *entry);
        if (verdict == Verdict::Success)
            accepted = entry;
        else
            Prompter::instance().ask(message(verdict, attempt));
    }
    if (!accepted)
        return Result::EndProgram;

    // The user name comes from the entry, filled by the dialog, not from the row judge read. The
    // login is recorded before loadAtLogin is given the state.
    state.setLogin(accepted->userId, accepted->userName, accepted->shift, Clock::instance().now());
    dismiss();
    ticket.reopen();
    // Any check other than Ready ends the program, even though the login has already been recorded
    // and the dialog dismissed.
    return RegisterSettings::loadAtLogin(db, state) == RegisterSettings::LoginCheck::Ready ? Result::Working
                                                                                           : Result::EndProgram;
}

} // namespace SignIn
