#pragma once

#include "checkout/PaymentKeypad.h"
#include "printing/PrinterPort.h"

#include <QObject>
#include <QSqlDatabase>
#include <functional>

class CashierGroup;
class MainWindow;
class OpenTicket;
class OrderScreen;
class PaymentPanel;
class RegisterState;
class TicketArea;

// Selling on screen: 结帐 opens the payment panel, 确定 stores the sale and prints it, and the
// toolbar's reprint and drawer keys and the cashier group's report print. Each handler reads the
// working values, calls one core operation and shows its outcome.
class CheckoutScreen final : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        RegisterState &state;
        OpenTicket &ticket;
        QSqlDatabase db;
        MainWindow &window;
        TicketArea &ticketArea;
        OrderScreen &orderScreen;
        CashierGroup &cashierGroup;
        Printer &printer;
        // Read anew for every printout, so an edited Setup.ini takes effect at once.
        std::function<PrintTargets()> targets;
    };

    explicit CheckoutScreen(Parts parts, QObject *parent = nullptr);
    ~CheckoutScreen() override;

    PaymentKeypad &keypad() { return m_keypad; }
    PaymentPanel &panel() { return *m_panel; }

signals:
    // A sale was stored; with real-time upload on, the back office takes it from here.
    void saleStored();

private:
    void openPanel();
    void confirm();
    void cancel();
    void closePanel();
    void reprint();
    void openDrawer();
    void printReport();
    void showNote(const QString &text);
    static QString receiptNotPrinted();

    Parts m_parts;
    PaymentKeypad m_keypad;
    PaymentPanel *m_panel;
};
