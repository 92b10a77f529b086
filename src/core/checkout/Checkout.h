#pragma once

#include "order/TicketLine.h"
#include "store/Prompter.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Printer;
struct PrintTargets;

// What the screen hands to the commit: the open ticket and the working values of this moment.
struct CheckoutInput
{
    const std::vector<TicketLine> &lines;
    QString dueText;      // the panel's 应收金额, as shown
    QString tenderedText; // the tendered field
    QString ticketNumber; // stored form, as shown in lsb
    QDate registerDate;
    QString registerCode;
    QString cashierCode;
    QString shift;
    bool noReceipt = false;
    QString printerPort;  // "LPT1".."LPT5" or empty
    QString ticketInsert;
    QString shopName;
    QString advert1;
    QString advert2;
    QString cupsText;     // the cups count as shown on the main screen
};

struct CheckoutOutcome
{
    enum class Result {
        Stored,
        NoLines,         // nothing to store; nothing shown
        NoPrinterPort,   // receipts on and no port chosen
        Underpaid,       // tendered below due; focus back to the tendered field
        BadAmount,       // due or tendered is not a number
        TicketNumberFull,
        SaveFailed,      // rolled back; the open ticket keeps its lines
    };
    Result result = Result::SaveFailed;
    // What the screen shows through the prompter, when anything.
    std::optional<Prompter::Message> message;
    bool focusTendered = false;

    // A stored sale: the last-sale figures 应收 / 已收 / 应找, the number now shown in lsb, and
    // whether the receipt or the preparation ticket could not be written.
    QString dueText;
    QString tenderedText;
    QString changeText;
    QString nextTicketNumber;
    bool printFailed = false;

    bool stored() const { return result == Result::Stored; }
};

namespace Checkout {

// Called after each statement of the unit of work with its running number (from 1); the
// reliability test stops the process there.
using StepHook = std::function<void(int step)>;

// 确定: checks the output and the payment, stores the ticket (lines, log row, header, counter)
// in one transaction, then prints. Nothing is printed for a sale that was not stored, and a
// print failure never undoes the sale.
CheckoutOutcome commit(const CheckoutInput &input, const QSqlDatabase &db, Printer &printer,
                       const PrintTargets &targets, const StepHook &afterStatement = {});

// "请在系统设置中选择有效的打印端口", caption "提示".
Prompter::Message noPortMessage();

// Whether a ticket number fits the 12-character ticket-number columns, and what the cashier is
// told when the day's numbers are used up.
bool numberFits(const QString &storedNumber);
QString numberFullMessage(const QString &storedNumber);

} // namespace Checkout
