#include "Till.h"

#include "admin/CashierGroup.h"
#include "admin/SettingsGroup.h"
#include "app/DataModule.h"
#include "checkout/CheckoutScreen.h"
#include "sync/BackOffice.h"
#include "sync/BackOfficeScreen.h"
#include "sync/IcmpProbe.h"
#include "order/OrderScreen.h"
#include "order/TicketArea.h"
#include "signin/LoginDialog.h"
#include "signin/SignIn.h"
#include "store/Prompter.h"
#include "store/SqlStatement.h"
#include "sync/SetupIni.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QDialog>

Till::Till(const QString &programDir) : m_programDir(programDir)
{
    m_data = std::make_unique<DataModule>(programDir);
    m_backOffice = std::make_unique<BackOffice>(SetupIni::pathIn(programDir));
    m_probe = std::make_unique<IcmpProbe>();
    m_main = std::make_unique<MainWindow>();
    m_login = new LoginDialog(m_data->pos());
    // The dialog is the only window until the main window is shown: closing it must not end the program.
    m_login->setAttribute(Qt::WA_QuitOnClose, false);
    connect(&m_state, &RegisterState::loginChanged, this, [this] {
        m_main->showSignedIn(m_state.userName(), m_state.userId(), SignIn::loginTimeText(m_state.loginTime()),
                             m_state.shift());
    });
    connect(m_main.get(), &MainWindow::signInRequested, this, &Till::signIn);
}

// What the cashier works with is built once somebody has signed in: the login comes up sooner.
void Till::buildScreens()
{
    MainWindow &w = *m_main;
    m_ticketArea = new TicketArea(m_state, m_ticket, w.ticketArea());
    m_order = new OrderScreen(m_state, m_ticket, m_data->pos(), w.toolbar(), w.orderKey(), w.discountKey(),
                              w.ticketArea(), w.orderArea(), w.overlayHost());
    buildGroups();
    m_checkout = new CheckoutScreen({m_state, m_ticket, m_data->pos(), w, *m_ticketArea, *m_order, *m_cashier,
                                     m_printer, [this] { return printTargets(); }},
                                    this);
    m_backOfficeScreen = new BackOfficeScreen(
        {m_state, m_data->pos(), *m_backOffice, *m_probe, SetupIni::pathIn(m_programDir), w, *m_settings}, this);
    connect(m_checkout, &CheckoutScreen::saleStored, m_backOfficeScreen, &BackOfficeScreen::afterSale);
}

Till::~Till()
{
    // Everything holding the file's handle goes before the file is closed.
    delete m_login.data();
    delete m_checkout;
    delete m_backOfficeScreen;
    m_main.reset();
    if (const auto failure = m_backOffice->close())
        Prompter::instance().ask(*failure);
    m_data.reset();
}

void Till::buildGroups()
{
    MainWindow &w = *m_main;
    const int left = MainWindow::kTicketAreaWidth + 2;
    const int top = MainWindow::kToolbarHeight + 2;
    m_settings = new SettingsGroup(m_state, m_data->pos(), w.overlayHost());
    // Covers the whole order area, whose keys stay disabled underneath while it is open.
    m_settings->setGeometry(left, top, 1024 - left, 560);
    connect(m_settings, &SettingsGroup::openChanged, this, [&w](bool open) {
        w.toolbar()->setEnabled(!open);
        w.orderArea()->setEnabled(!open);
    });
    m_cashier = new CashierGroup(m_state, m_data->pos(), w.overlayHost());
    m_cashier->setGeometry(left + 18, top + 18, 640, 560);
    connect(w.settingsKey(), &QAbstractButton::clicked, m_settings, &SettingsGroup::open);
    connect(w.cashierKey(), &QAbstractButton::clicked, m_cashier, &CashierGroup::open);
}

// The login dialog comes up on its own; the main window is shown once somebody has signed in, so it
// is never drawn behind the dialog for nobody.
void Till::show()
{
    if (m_signedIn)
        m_main->showMaximized();
    else
        QMetaObject::invokeMethod(this, &Till::signIn, Qt::QueuedConnection);
}

void Till::signIn()
{
    if (m_signInStarted)
        return;
    m_signInStarted = true;
    // A missing or unusable register file ends the program without a login.
    if (m_data->endRequested()) {
        endProgram(m_data->refusal());
        return;
    }
    bool cancelled = false;
    bool accepted = false;
    const auto ask = [this, &cancelled]() -> std::optional<SignIn::Entry> {
        cancelled = !m_login || m_login->exec() != QDialog::Accepted;
        if (cancelled)
            return std::nullopt;
        return m_login->entry();
    };
    const auto dismiss = [this, &accepted] {
        accepted = true;
        delete m_login.data();
    };
    try {
        if (SignIn::run(m_data->pos(), m_state, m_ticket, ask, dismiss) == SignIn::Result::EndProgram) {
            // After an accepted login only the settings record's check ends the program.
            endProgram(accepted ? ExitCode::ClockSetBack : cancelled ? ExitCode::Normal : ExitCode::LoginRefused);
            return;
        }
    } catch (const DbError &error) {
        // Without a checked sign-in nobody may work: say why and end.
        Prompter::show(QStringLiteral("登录时读取数据库失败,程序退出!\r\n") + error.text(), QStringLiteral("提示"),
                       Prompter::Icon::Information);
        endProgram(ExitCode::FileUnusable);
        return;
    }
    m_signedIn = true;
    buildScreens();
    m_main->showMaximized();
}

void Till::endProgram(ExitCode code)
{
    m_exitCode = code;
    m_main->endProgram();
}

PrintTargets Till::printTargets() const
{
    const SetupIni::Printing setup = SetupIni::printing(SetupIni::pathIn(m_programDir));
    PrintTargets targets;
    for (auto it = setup.printerPorts.cbegin(); it != setup.printerPorts.cend(); ++it)
        targets.ports.insert(it.key(), it.value());
    targets.outputDir = setup.outputDirectory.isEmpty() ? m_programDir : setup.outputDirectory;
    return targets;
}

LoginDialog *Till::loginDialog() const
{
    return m_login.data();
}
