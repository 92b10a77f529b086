#pragma once

#include "PrintOutcome.h"
#include "store/Money.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

class Printer;
struct PrintTargets;

// The cashier's receivables for a period: the amounts due of the tickets this cashier took on
// this register from one moment to another, both included.
namespace ReceivablesReport {

struct Request
{
    QDateTime from; // start date with the start time of day
    QDateTime to;   // end date with the end time of day
    QString registerCode;
    QString cashierCode;
    QString shift;
    bool noReceipt = false;
    QString printerPort;
};

// Σ 应收金额 of the matching headers, 0 when none. Throws DbError.
Money total(const QSqlDatabase &db, const QString &cashierCode, const QString &registerCode,
            const QDateTime &from, const QDateTime &to);

// 打印: refuses without a port whatever the no-receipt setting, then writes the report to
// money.txt or the port.
PrintOutcome print(const Request &request, const QSqlDatabase &db, Printer &printer, const PrintTargets &targets);

} // namespace ReceivablesReport
