#pragma once

#include <QSqlDatabase>

class RegisterState;

// The settings record tl_lsb: its check at login, the two settings pages' saves and the counter.
namespace RegisterSettings {

enum class LoginCheck { Ready, EndProgram };
// Creates the record when missing (with its notice), refuses a computer date before the business
// date (with its message), restarts the counter on a new day, then fills the working settings,
// the register date and the ticket number shown.
LoginCheck loadAtLogin(const QSqlDatabase &db, RegisterState &state);

enum class SaveResult { Saved, NoRecord, DaysMissing };
// Shop page: register code, shop name, adverts and business date; a changed business date
// sets the counter to 3000 (or leaves it where it is when already past that).
SaveResult saveShopPage(const QSqlDatabase &db, const RegisterState &state);
// Basic page: switches, printer port, insert and the clearing choice.
SaveResult saveBasicPage(const QSqlDatabase &db, const RegisterState &state);

// The counter as stored now.
qint64 storedCounter(const QSqlDatabase &db);
// Adds one to the stored counter (inside the checkout's transaction) and shows the next number.
void advanceCounter(const QSqlDatabase &db, RegisterState &state);

} // namespace RegisterSettings
