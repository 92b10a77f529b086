#pragma once

#include <QSqlDatabase>
#include <QString>

class RegisterState;

// The settings record tl_lsb: its check at login, the two settings pages' saves and the counter.
namespace RegisterSettings {

enum class LoginCheck { Ready, EndProgram };
// Creates the record when missing (with its notice), refuses a record whose dates or counter it
// cannot read and a computer date before the business date (each with its message, the record
// unchanged), restarts the counter on a new day, then fills the working settings, the register
// date and the ticket number shown.
LoginCheck loadAtLogin(const QSqlDatabase &db, RegisterState &state);

enum class SaveResult { Saved, NoRecord, DaysMissing, Refused, Failed };
struct SaveOutcome
{
    SaveResult result = SaveResult::Saved;
    QString message; // shown with caption "提示" for Refused and Failed
};
// Shop page: register code, shop name, adverts and business date; a changed business date
// sets the counter to 3000 (or leaves it where it is when already past that). Text the receipt
// cannot print and an invalid date are refused, nothing stored; a database error is Failed.
SaveOutcome saveShopPage(const QSqlDatabase &db, const RegisterState &state);
// Basic page: switches, printer port, insert and the clearing choice; refuses an insert the
// receipt cannot print.
SaveOutcome saveBasicPage(const QSqlDatabase &db, const RegisterState &state);

// The counter as stored now; DbError when it is not a usable counter.
qint64 storedCounter(const QSqlDatabase &db);
// Adds one to the stored counter (inside the checkout's transaction) and shows the next number;
// DbError, nothing changed, when the stored counter is not usable.
void advanceCounter(const QSqlDatabase &db, RegisterState &state);

} // namespace RegisterSettings
