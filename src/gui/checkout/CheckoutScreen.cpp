/*
 * Connects the payment panel and the till's print keys to the core checkout and printer
 * operations. openPanel asks the keypad whether it may open, places the panel over the order area
 * and disables the toolbar and the order area until closePanel. confirm assembles a CheckoutInput
 * from the ticket, keypad, state and settings and commits it. On success it advances the ticket
 * number, reopens the ticket, shows the last sale and emits saleStored. Reprint, drawer and report
 * keys each show their outcome's optional message, and print failures also go to the status bar.
 */
#include "CheckoutScreen.h"

#include "PaymentPanel.h"
#include "admin/CashierGroup.h"
#include "checkout/Checkout.h"
#include "checkout/PrinterCommands.h"
#include "checkout/ReceivablesReport.h"
#include "order/OpenTicket.h"
#include "order/OrderEntry.h"
#include "order/OrderScreen.h"
#include "order/TicketArea.h"
#include "order/TicketTotals.h"
#include "store/Prompter.h"
#include "store/RegisterState.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace {

// An empty optional means there is nothing to ask, so no prompt appears.
void showMessage(const std::optional<Prompter::Message> &message)
{
    if (message)
        Prompter::instance().ask(*message);
}

} // namespace

// m_keypad is declared before m_panel, so it is already constructed when the panel receives it
// here. The panel is parented to the overlay host, which owns it, so the default destructor does
// not delete it.
CheckoutScreen::CheckoutScreen(Parts parts, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_panel(new PaymentPanel(m_keypad, m_parts.window.overlayHost()))
{
    MainWindow &w = m_parts.window;
    connect(m_parts.orderScreen.checkoutKey(), &QAbstractButton::clicked, this, &CheckoutScreen::openPanel);
    connect(m_panel, &PaymentPanel::confirmRequested, this, &CheckoutScreen::confirm);
    connect(m_panel, &PaymentPanel::cancelRequested, this, &CheckoutScreen::cancel);
    // A new line on the ticket: the first key typed at the next payment replaces the preset.
    connect(&m_parts.orderScreen.entry(), &OrderEntry::lineWritten, &m_keypad, &PaymentKeypad::resetTender);
    connect(w.reprintKey(), &QAbstractButton::clicked, this, &CheckoutScreen::reprint);
    connect(w.drawerKey(), &QAbstractButton::clicked, this, &CheckoutScreen::openDrawer);
    connect(m_parts.cashierGroup.printKey(), &QAbstractButton::clicked, this, &CheckoutScreen::printReport);
}

CheckoutScreen::~CheckoutScreen() = default;

void CheckoutScreen::openPanel()
{
    const TicketTotals totals = TicketTotals::of(m_parts.ticket);
    // The keypad decides whether the panel may open, based on whether the ticket has lines and on
    // the receivable text. If it refuses, nothing is shown or disabled.
    if (!m_keypad.open(!m_parts.ticket.isEmpty(), totals.receivableText()))
        return;
    MainWindow &w = m_parts.window;
    QWidget *area = w.orderArea();
    const QPoint origin = area->mapTo(w.overlayHost(), QPoint(0, 0));
    // Centers the 560-pixel panel across the order area. For an area 1000 pixels wide, x is the
    // area's origin plus 220.
    m_panel->setGeometry(origin.x() + (area->width() - 560) / 2, origin.y() + 40, 560, 600);
    m_panel->show();
    m_panel->raise();
    m_panel->tenderedField()->setFocus();
    w.toolbar()->setEnabled(false);
    area->setEnabled(false);
}

void CheckoutScreen::closePanel()
{
    m_panel->hide();
    m_parts.window.toolbar()->setEnabled(true);
    m_parts.window.orderArea()->setEnabled(true);
}

void CheckoutScreen::confirm()
{
    const RegisterState &state = m_parts.state;
    const RegisterState::Settings &s = state.settings();
    const TicketTotals totals = TicketTotals::of(m_parts.ticket);
    const CheckoutInput input{m_parts.ticket.lines(), m_keypad.due(),  m_keypad.tendered(), state.ticketNumber(),
                              state.registerDate(),   s.registerCode, state.userId(),      state.shift(),
                              s.noReceipt,            s.printerPort,  s.ticketInsert,      s.shopName,
                              s.advert1,              s.advert2,      totals.cupsText()};
    const CheckoutOutcome outcome = Checkout::commit(input, m_parts.db, m_parts.printer, m_parts.targets());
    showMessage(outcome.message);
    // When nothing was stored, the panel stays open, the ticket stays as it was, and focus may go
    // back to the tendered field for a correction.
    if (!outcome.stored()) {
        if (outcome.focusTendered)
            m_panel->tenderedField()->setFocus();
        return;
    }
    // These steps run only after a stored sale. Together with the keypad's close, they leave the
    // ticket empty and the next number ready before the panel closes.
    m_parts.state.setTicketNumber(outcome.nextTicketNumber);
    m_parts.ticket.reopen();
    m_parts.ticketArea.showLastSale(outcome.dueText, outcome.tenderedText, outcome.changeText);
    m_keypad.closeAfterSale();
    closePanel();
    // A failed print keeps the stored sale; the note points the cashier to the reprint key.
    showNote(outcome.printFailed ? receiptNotPrinted() : QString());
    emit saleStored();
}

void CheckoutScreen::cancel()
{
    m_keypad.cancel();
    closePanel();
}

void CheckoutScreen::reprint()
{
    const RegisterState &state = m_parts.state;
    const RegisterState::Settings &s = state.settings();
    const ReprintInput input{state.ticketNumber(), state.registerDate(), s.registerCode, state.userId(),
                             s.noReceipt,          s.printerPort,        s.ticketInsert, s.shopName,
                             s.advert1,            s.advert2};
    const PrintOutcome outcome = PrinterCommands::reprintLast(input, m_parts.db, m_parts.printer, m_parts.targets());
    showMessage(outcome.message);
    // Only the Printed and Failed results change the status note. Any other result leaves it as it
    // was.
    if (outcome.result == PrintOutcome::Result::Printed || outcome.result == PrintOutcome::Result::Failed)
        showNote(outcome.result == PrintOutcome::Result::Printed ? QString() : receiptNotPrinted());
}

void CheckoutScreen::openDrawer()
{
    const PrintOutcome outcome =
        PrinterCommands::openDrawer(m_parts.state.settings().printerPort, m_parts.printer, m_parts.targets());
    showMessage(outcome.message);
    if (outcome.result == PrintOutcome::Result::Failed)
        showNote(QStringLiteral("钱箱未打开:打印机没有响应"));
}

void CheckoutScreen::printReport()
{
    const RegisterState &state = m_parts.state;
    const ReceivablesReport::Request request{m_parts.cashierGroup.periodStart(),
                                             m_parts.cashierGroup.periodEnd(),
                                             state.settings().registerCode,
                                             state.userId(),
                                             state.shift(),
                                             state.settings().noReceipt,
                                             state.settings().printerPort};
    const PrintOutcome outcome = ReceivablesReport::print(request, m_parts.db, m_parts.printer, m_parts.targets());
    showMessage(outcome.message);
    // The note is shown only when no message was displayed, so a failure is not reported twice.
    if (outcome.result == PrintOutcome::Result::Failed && !outcome.message)
        showNote(QStringLiteral("应收款报表未打印:打印机没有响应"));
}

QString CheckoutScreen::receiptNotPrinted()
{
    return QStringLiteral("小票未打印,可按\"重打小票\"再打");
}

// A printout that did not reach the printer is said once in the status bar, never in a box.
void CheckoutScreen::showNote(const QString &text)
{
    m_parts.window.showNote(text);
}
