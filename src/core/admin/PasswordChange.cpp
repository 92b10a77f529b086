/*
 * Changes a user's password in pos_login. The new entry must first match its repeat. The old entry
 * must then match the stored password, with NULL counted as empty, before the update rewrites it.
 * change wraps the throwing worker so that a DbError becomes Outcome::Failed, and message turns
 * each outcome into the prompt shown to the cashier.
 */
#include "PasswordChange.h"

#include "store/SqlStatement.h"

namespace PasswordChange {

namespace {
// Never null: an empty password is stored as empty text, not as NULL.
QString trimmedText(const QString &entry)
{
    const QString text = entry.trimmed();
    // A null result is swapped for a non-null empty string.
    return text.isNull() ? QStringLiteral("") : text;
}
} // namespace

namespace {
Outcome changeOrThrow(const QSqlDatabase &db, const QString &userId, const QString &oldPassword,
                      const QString &newPassword, const QString &repeated)
{
    const QString fresh = trimmedText(newPassword);
    // The repeat is compared trimmed as well, and Qt treats a null and an empty QString as equal,
    // so a blank repeat matches a blank new entry.
    if (fresh != repeated.trimmed())
        return Outcome::Mismatch;
    const QString old = trimmedText(oldPassword);
    // coalesce turns a NULL stored password into '', so an empty old entry matches a user who
    // never had one.
    SqlStatement found(db, QStringLiteral("select * from pos_login where useid=:useid and "
                                          "coalesce(usepass,'')=:usepass"));
    found.bind(QStringLiteral("useid"), userId).bind(QStringLiteral("usepass"), old).exec();
    if (!found.next())
        return Outcome::WrongOld;
    // The update repeats the select's user and old-password condition, so it only targets the row
    // that was just matched.
    SqlStatement(db, QStringLiteral("update pos_login set usepass=:新密码 where useid=:useid and "
                                    "coalesce(usepass,'')=:usepass"))
        .bind(QStringLiteral("新密码"), fresh)
        .bind(QStringLiteral("useid"), userId)
        .bind(QStringLiteral("usepass"), old)
        .exec();
    return Outcome::Changed;
}
} // namespace

Outcome change(const QSqlDatabase &db, const QString &userId, const QString &oldPassword,
               const QString &newPassword, const QString &repeated, QString *failure)
{
    try {
        // Only DbError is caught; any other exception reaches the caller.
        return changeOrThrow(db, userId, oldPassword, newPassword, repeated);
    } catch (const DbError &error) {
        if (failure)
            *failure = error.text();
        return Outcome::Failed;
    }
}

Prompter::Message message(Outcome outcome, const QString &failure)
{
    const QString notice = QStringLiteral("提示");
    switch (outcome) {
    case Outcome::Changed:
        return {QStringLiteral("密码修改成功!"), notice, Prompter::Icon::None};
    case Outcome::Mismatch:
        return {QStringLiteral("两次输入的密码不一致,请重新输入"), notice, Prompter::Icon::None};
    case Outcome::WrongOld:
        return {QStringLiteral("原密码不对,请重新输入!"), notice, Prompter::Icon::None};
    case Outcome::Failed:
        // Only this case carries the engine text, after a line break, and an icon; with the
        // default empty failure only the headline is shown.
        return {QStringLiteral("密码修改失败!\r\n") + failure, notice, Prompter::Icon::Information};
    }
    return {};
}

} // namespace PasswordChange
