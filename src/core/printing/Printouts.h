#pragma once

#include "store/Money.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// One ticket line as printed.
struct PrintedLine
{
    QString name;
    QString unit;
    Money quantity;
    Money amount;
    QString processNote;
    QString additionsNote;
    QString instruction;
};

// What heads every printout of a ticket.
struct PrintHeading
{
    QString shopName;
    QString advert1;
    QString advert2;
    QString printedNumber;
    QString registerCode;
    QString cashierCode;
    QDateTime at; // date and time printed
};

// Change = tendered - due.
struct SaleFigures
{
    QString cupsText;
    Money due;
    Money tendered;
};

// The stored header's figures of a reprinted ticket.
struct StoredFigures
{
    Money due;
    Money tendered;
    Money change;
};

struct ReportInput
{
    QDateTime from;
    QDateTime to;
    QString registerCode;
    QString cashierCode;
    QString shift;
    Money total;
};

// The exact byte streams sent to the receipt printer: GBK text, CR LF line ends, ESC/POS commands.
namespace Printouts {

// The ticket number as printed: date digits, the trimmed insert, then the four counter digits.
QString printedNumber(const QString &storedNumber, const QString &insert);

QByteArray drawerPulse();
QByteArray saleReceipt(const PrintHeading &heading, const std::vector<PrintedLine> &lines,
                       const SaleFigures &figures);
QByteArray saleTicket(const PrintHeading &heading, const std::vector<PrintedLine> &lines);
// heading.at carries the register date and the current time. Without stored figures (no header
// row) the receipt stops after the rule line under the lines.
QByteArray reprintReceipt(const PrintHeading &heading, const std::vector<PrintedLine> &lines,
                          const std::optional<StoredFigures> &figures);
QByteArray reprintTicket(const PrintHeading &heading, const std::vector<PrintedLine> &lines);
// The preparation ticket of a reprint is not printed when the header row is missing: empty.
QByteArray reprintTicket(const PrintHeading &heading, const std::vector<PrintedLine> &lines,
                         const std::optional<StoredFigures> &figures);
QByteArray receivablesReport(const ReportInput &input);

// A moment as the report prints it: short date, a blank, long time; midnight is the date alone.
QString reportMoment(const QDateTime &moment);

} // namespace Printouts
