#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class DataModule;
class LoginDialog;
class MainWindow;
class OrderScreen;
class TicketArea;

// The till put together in start-up order: main window, data module, login dialog; and the
// sign-in that runs when the main window first shows.
class Till final : public QObject
{
    Q_OBJECT
public:
    // programDir holds tealux.mdb (the executable's directory in the program).
    explicit Till(const QString &programDir);
    ~Till() override;

    MainWindow &mainWindow() { return *m_main; }
    DataModule &dataModule() { return *m_data; }
    // Null once the sign-in has destroyed it.
    LoginDialog *loginDialog() const;
    OrderScreen &orderScreen() { return *m_order; }
    void show();

private:
    void signIn();

    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<DataModule> m_data;
    // Both belong to the main window's areas, which delete them.
    TicketArea *m_ticket = nullptr;
    OrderScreen *m_order = nullptr;
    QPointer<LoginDialog> m_login;
};
