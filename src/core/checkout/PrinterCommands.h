#pragma once

#include "PrintOutcome.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

class Printer;
struct PrintTargets;

// The working values a reprint needs.
struct ReprintInput
{
    QString currentNumber; // stored form, as shown in lsb
    QDate registerDate;
    QString registerCode;
    QString cashierCode;
    bool noReceipt = false;
    QString printerPort;
    QString ticketInsert;
    QString shopName;
    QString advert1;
    QString advert2;
};

// The toolbar's printer commands: 重打小票 and 开钱箱.
namespace PrinterCommands {

// Prints the receipt and the preparation ticket of the ticket before the current one again.
PrintOutcome reprintLast(const ReprintInput &input, const QSqlDatabase &db, Printer &printer,
                         const PrintTargets &targets);
// Sends the drawer pulse to the port, whatever the no-receipt setting.
PrintOutcome openDrawer(const QString &printerPort, Printer &printer, const PrintTargets &targets);

} // namespace PrinterCommands
