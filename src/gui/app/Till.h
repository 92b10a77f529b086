#pragma once

#include "app/ExitCode.h"
#include "order/OpenTicket.h"
#include "printing/PrinterPort.h"
#include "store/RegisterState.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class BackOffice;
class BackOfficeScreen;
class CashierGroup;
class CheckoutScreen;
class DataModule;
class IcmpProbe;
class LoginDialog;
class MainWindow;
class OrderScreen;
class SettingsGroup;
class TicketArea;

// The till put together: it owns the register's file, the register state and the open ticket,
// builds the main window's frame, hands each screen what it works on and wires the screens to
// one another. The sign-in runs when the main window first shows.
class Till final : public QObject
{
    Q_OBJECT
public:
    // programDir holds tealux.mdb (the executable's directory in the program).
    explicit Till(const QString &programDir);
    ~Till() override;

    MainWindow &mainWindow() { return *m_main; }
    DataModule &dataModule() { return *m_data; }
    RegisterState &state() { return m_state; }
    OpenTicket &ticket() { return m_ticket; }
    // Null once the sign-in has destroyed it.
    LoginDialog *loginDialog() const;
    // The screens exist once somebody has signed in.
    OrderScreen &orderScreen() { return *m_order; }
    TicketArea &ticketArea() { return *m_ticketArea; }
    SettingsGroup &settingsGroup() { return *m_settings; }
    CashierGroup &cashierGroup() { return *m_cashier; }
    CheckoutScreen &checkoutScreen() { return *m_checkout; }
    BackOfficeScreen &backOfficeScreen() { return *m_backOfficeScreen; }
    BackOffice &backOffice() { return *m_backOffice; }
    // Where printouts go now: the ports and output folder of Setup.ini beside the program.
    PrintTargets printTargets() const;
    void show();
    // How the process should end once the main window has ended the program.
    ExitCode exitCode() const { return m_exitCode; }

private:
    void buildScreens();
    void buildGroups();
    void signIn();
    void endProgram(ExitCode code);

    QString m_programDir;
    std::unique_ptr<DataModule> m_data;
    DevicePrinter m_printer;
    std::unique_ptr<BackOffice> m_backOffice;
    std::unique_ptr<IcmpProbe> m_probe;
    RegisterState m_state;
    OpenTicket m_ticket;
    std::unique_ptr<MainWindow> m_main;
    // The screens belong to the main window's areas, which delete them.
    TicketArea *m_ticketArea = nullptr;
    OrderScreen *m_order = nullptr;
    SettingsGroup *m_settings = nullptr;
    CashierGroup *m_cashier = nullptr;
    CheckoutScreen *m_checkout = nullptr;
    BackOfficeScreen *m_backOfficeScreen = nullptr;
    QPointer<LoginDialog> m_login;
    bool m_signInStarted = false;
    bool m_signedIn = false;
    ExitCode m_exitCode = ExitCode::Normal;
};
