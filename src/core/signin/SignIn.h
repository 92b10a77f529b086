#pragma once

#include "store/Prompter.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

class OpenTicket;
class RegisterState;

// The one-time sign-in: up to three attempts, each judged here; the dialog only collects.
namespace SignIn {

inline constexpr int maxAttempts = 3;

// What the login dialog holds after the cashier confirms.
struct Entry
{
    QString userId;   // as typed
    QString password; // as typed
    QString shift;    // empty when none chosen
    QString userName; // the name field, filled by the lookup when the id was left
};

enum class Verdict { Success, EmptyId, NoShift, UnknownUser, WrongPassword };

// The name of the user whose id (trimmed) is typed; nothing for an empty id or an unknown user.
std::optional<QString> userName(const QSqlDatabase &db, const QString &typedId);

Verdict judge(const QSqlDatabase &db, const Entry &entry);
// The message a failed attempt shows; attempt counts from 1.
Prompter::Message message(Verdict verdict, int attempt);

// "登录时间:" + the login moment as the status bar shows it.
QString loginTimeText(const QDateTime &at);

// Shows the dialog through `ask` (nothing = cancelled) until an attempt succeeds or three
// fail; then records the login, lets `dismiss` destroy the dialog, empties the open ticket and
// loads the settings record.
enum class Result { Working, EndProgram };
Result run(const QSqlDatabase &db, RegisterState &state, OpenTicket &ticket,
           const std::function<std::optional<Entry>()> &ask,
           const std::function<void()> &dismiss);

} // namespace SignIn
