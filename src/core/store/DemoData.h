#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// A small but realistic drinks menu, options and two cashiers for a new demo register.
namespace DemoData {

// The test cashier the login dialog's hint names.
inline QString testUserId() { return QStringLiteral("101"); }
inline QString testPassword() { return QStringLiteral("123"); }

// Fills an empty database; promotion dates are placed around `today`.
void fill(const QSqlDatabase &db, const QDate &today);

} // namespace DemoData
