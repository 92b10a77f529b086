/*
 * Carries out the two toolbar printer commands and reports each as a PrintOutcome for the screen
 * to act on. reprintLast checks the port, reads the previous ticket from the database, rebuilds
 * its lines and heading, formats both printouts and hands them to PrintJobs. openDrawer only
 * checks the port before sending the pulse.
 */
#include "PrinterCommands.h"

#include "Checkout.h"
#include "LastTicket.h"
#include "printing/PrinterPort.h"
#include "printing/Printouts.h"
#include "store/Clock.h"
#include "store/SqlStatement.h"
#include "store/TicketNumber.h"

namespace PrinterCommands {

namespace {

// The refusal both commands share; the text comes from Checkout, so they show the same message.
PrintOutcome noPort()
{
    return {PrintOutcome::Result::NoPrinterPort, Checkout::noPortMessage()};
}

// Maps the print job's success flag to Printed or Failed, never with a message, so a failed print
// ends without anything shown.
PrintOutcome printed(bool ok)
{
    return {ok ? PrintOutcome::Result::Printed : PrintOutcome::Result::Failed, std::nullopt};
}

} // namespace

PrintOutcome reprintLast(const ReprintInput &in, const QSqlDatabase &db, Printer &printer,
                         const PrintTargets &targets)
{
    // With noReceipt set, an empty port does not refuse the reprint here.
    if (!in.noReceipt && in.printerPort.isEmpty())
        return noPort();
    std::optional<LastTicket> last;
    try {
        last = LastTicket::read(db, in.currentNumber);
    } catch (const DbError &error) {
        // A database error ends the reprint with the error's own text shown as a warning with one
        // OK button.
        return {PrintOutcome::Result::Failed,
                Prompter::Message{error.text(), QStringLiteral("提示"), Prompter::Icon::Warning, Prompter::Buttons::Ok}};
    }
    // An empty read ends the command quietly, with no message for the screen.
    if (!last)
        return {PrintOutcome::Result::NothingToPrint, std::nullopt};

    std::vector<PrintedLine> lines;
    lines.reserve(last->lines.size());
    // Each stored line is copied field by field into the shape the printouts take.
    for (const TicketLine &l : last->lines)
        lines.push_back({l.name, l.unit, l.quantity, l.amount, l.processNote, l.additionsNote, l.instruction});
    // The reprint shows the register date with the time of the reprint.
    const PrintHeading heading{in.shopName, in.advert1, in.advert2, Printouts::printedNumber(last->number, in.ticketInsert),
                               in.registerCode, in.cashierCode,
                               QDateTime(in.registerDate, Clock::instance().now().time())};
    const QByteArray receipt = Printouts::reprintReceipt(heading, lines, last->figures);
    const QByteArray ticket = Printouts::reprintTicket(heading, lines, last->figures);
    return printed(PrintJobs::printSale(printer, targets, in.noReceipt, in.printerPort, receipt, ticket));
}

PrintOutcome openDrawer(const QString &printerPort, Printer &printer, const PrintTargets &targets)
{
    if (printerPort.isEmpty())
        return noPort();
    return printed(PrintJobs::openDrawer(printer, targets, printerPort));
}

} // namespace PrinterCommands
