#pragma once

#include "store/Prompter.h"

#include <QSqlDatabase>
#include <QString>

// The logged-in cashier's own password change.
namespace PasswordChange {

enum class Outcome { Changed, Mismatch, WrongOld, Failed };

// Entries are taken without surrounding blanks; userId is the id as recorded at login. A database
// error gives Failed, with the engine's text in *failure.
Outcome change(const QSqlDatabase &db, const QString &userId, const QString &oldPassword,
               const QString &newPassword, const QString &repeated, QString *failure = nullptr);
Prompter::Message message(Outcome outcome, const QString &failure = QString());

} // namespace PasswordChange
