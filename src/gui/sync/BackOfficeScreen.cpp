/*
 * Wires the settings group's data keys to the back-office exchanges and shows each exchange's
 * outcome. Most handlers check the online gate, which reads the network status kept in the
 * register state. Connecting and the network check skip the gate and set that status themselves.
 * Outcomes go through show(): a message becomes a box, and a failure with no message becomes a
 * status-bar note.
 */
#include "BackOfficeScreen.h"

#include "admin/SettingsGroup.h"
#include "store/Prompter.h"
#include "store/RegisterState.h"
#include "sync/BackOffice.h"
#include "sync/IcmpProbe.h"
#include "sync/NetworkCheck.h"
#include "sync/Receive.h"
#include "sync/Update.h"
#include "sync/Upload.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>

void BackOfficeScreen::show(const SyncOutcome &outcome)
{
    if (!outcome.message.isEmpty())
        Prompter::show(outcome.message, SyncTexts::caption(), outcome.icon);
    else if (!outcome.ok())
        // A send that failed says nothing in a box; the cashier still learns the tickets wait.
        m_parts.window.showNote(QStringLiteral("销售上传未完成,票据留待下次上传"));
}

BackOfficeScreen::BackOfficeScreen(Parts parts, QObject *parent) : QObject(parent), m_parts(std::move(parts))
{
    using Command = SettingsGroup::DataCommand;
    // Each data command key is connected to its handler through this table of member pointers.
    const std::pair<Command, void (BackOfficeScreen::*)()> commands[] = {
        {Command::Connect, &BackOfficeScreen::connectServer}, {Command::NetworkCheck, &BackOfficeScreen::checkNetwork},
        {Command::Receive, &BackOfficeScreen::receive},       {Command::Update, &BackOfficeScreen::update},
        {Command::Upload, &BackOfficeScreen::upload},         {Command::Reupload, &BackOfficeScreen::reupload}};
    for (const auto &[command, handler] : commands)
        connect(m_parts.settingsGroup.commandKey(command), &QAbstractButton::clicked, this, handler);
}

bool BackOfficeScreen::passGate() const
{
    if (BackOffice::online(m_parts.state.networkStatus()))
        return true;
    Prompter::instance().ask(BackOffice::offlineMessage());
    return false;
}

void BackOfficeScreen::connectServer()
{
    const BackOffice::Outcome outcome = m_parts.backOffice.connect();
    if (outcome.message)
        Prompter::instance().ask(*outcome.message);
    // The status from the outcome is stored whether or not a message was shown, and later gates
    // decide by it.
    m_parts.state.setNetworkStatus(outcome.status);
}

void BackOfficeScreen::checkNetwork()
{
    m_parts.state.setNetworkStatus(NetworkCheck::run(m_parts.setupIniPath, m_parts.probe));
}

void BackOfficeScreen::receive()
{
    // The gate comes first, so an offline cashier sees the offline message and never the
    // confirmation.
    if (!passGate() || !Prompter::confirm(Receive::confirmationText(), SyncTexts::caption()))
        return;
    const auto started = [](const QString &text) { Prompter::notice(text); };
    show(Receive::run(m_parts.backOffice.database(), m_parts.local, started));
}

void BackOfficeScreen::update()
{
    if (!passGate())
        return;
    const UpdateOutcome outcome = Update::run(m_parts.backOffice.database(), m_parts.local);
    if (!outcome.statusText.isEmpty())
        m_parts.window.showNote(outcome.statusText);
    show(outcome);
}

void BackOfficeScreen::upload()
{
    if (!passGate())
        return;
    show(Upload::upload(m_parts.backOffice.database(), m_parts.local, m_parts.state.uploadFrom(),
                        m_parts.state.uploadTo()));
}

void BackOfficeScreen::reupload()
{
    // Here the confirmation comes before the gate, so an offline cashier confirms first and only
    // then sees the offline message.
    if (!Prompter::confirm(Upload::confirmationText(), SyncTexts::caption()) || !passGate())
        return;
    show(Upload::reupload(m_parts.backOffice.database(), m_parts.local, m_parts.state.uploadFrom(),
                          m_parts.state.uploadTo()));
}

void BackOfficeScreen::afterSale()
{
    // With real-time upload off, nothing is said; with it on but offline, the offline message
    // appears after the sale.
    if (!m_parts.state.settings().realtimeUpload || !passGate())
        return;
    show(Upload::afterCheckout(m_parts.backOffice.database(), m_parts.local, m_parts.state.uploadFrom(),
                               m_parts.state.uploadTo()));
}
