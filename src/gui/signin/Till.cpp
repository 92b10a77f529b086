/*
 * Assembles the till's main window, data module, login dialog and order screen, and runs the
 * sign-in when the main window asks for it. The login dialog has no parent and is tracked by a
 * QPointer. Whichever deletes it first, the sign-in's dismiss step or the destructor, leaves the
 * other holding a null pointer, so the second delete does nothing.
 */
#include "Till.h"

#include "LoginDialog.h"
#include "MainWindow.h"
#include "signin/SignIn.h"
#include "app/DataModule.h"
#include "store/Prompter.h"
#include "store/SqlStatement.h"
#include "order/OrderScreen.h"
#include "order/TicketArea.h"

#include <QDialog>

Till::Till(const QString &programDir)
{
    m_main = std::make_unique<MainWindow>();
    m_data = std::make_unique<DataModule>(programDir);
    m_login = new LoginDialog(DataModule::localName());
    m_main->setConnection(DataModule::localName());
    MainWindow &w = *m_main;
    m_ticket = new TicketArea(w.state(), w.ticketArea());
    // The connection is fetched by name on each call and is not opened by the fetch.
    m_order = new OrderScreen(
        w.state(), [] { return QSqlDatabase::database(DataModule::localName(), false); }, w.toolbar(),
        w.toolButton(QStringLiteral("LbSpeedButton39")), w.toolButton(QStringLiteral("LbSpeedButton38")),
        w.ticketArea(), w.orderArea(), w.overlayHost());
    connect(m_main.get(), &MainWindow::signInRequested, this, &Till::signIn);
}

Till::~Till()
{
    delete m_login.data();
    m_main.reset();
    m_data.reset();
}

void Till::show()
{
    m_main->showMaximized();
}

void Till::signIn()
{
    // A missing or unusable register file ends the program without a login.
    if (m_data->endRequested()) {
        m_main->endProgram();
        return;
    }
    // Either no dialog or a dialog closed any way other than accept counts as no entry.
    const auto ask = [this]() -> std::optional<SignIn::Entry> {
        if (!m_login || m_login->exec() != QDialog::Accepted)
            return std::nullopt;
        return m_login->entry();
    };
    const auto dismiss = [this] { delete m_login.data(); };
    try {
        if (SignIn::run(m_data->pos(), m_main->state(), ask, dismiss) == SignIn::Result::EndProgram)
            m_main->endProgram();
    } catch (const DbError &error) {
        // Without a checked sign-in nobody may work: say why and end.
        Prompter::show(QStringLiteral("登录时读取数据库失败,程序退出!\r\n") + error.text(), QStringLiteral("提示"),
                       Prompter::Icon::Information);
        m_main->endProgram();
    }
}

LoginDialog *Till::loginDialog() const
{
    return m_login.data();
}
