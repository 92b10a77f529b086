#pragma once

#include "store/Prompter.h"

#include <QSqlDatabase>
#include <QString>

// The logged-in cashier's own password change.
namespace PasswordChange {

enum class Outcome { Changed, Mismatch, WrongOld };

// Entries are taken without surrounding blanks; userId is the id as recorded at login.
Outcome change(const QSqlDatabase &db, const QString &userId, const QString &oldPassword,
               const QString &newPassword, const QString &repeated);
Prompter::Message message(Outcome outcome);

} // namespace PasswordChange
