#pragma once

#include <QDate>
#include <QObject>
#include <QSqlDatabase>

class BackOffice;
class IcmpProbe;
class MainWindow;
class RegisterState;
class SettingsGroup;
struct SyncOutcome;

// The data-processing page's exchanges with the back office, and the upload after each sale when
// real-time upload is on. Each handler applies the online gate, asks what must be asked, runs
// one core operation and shows its outcome; the network status lives in the register state.
class BackOfficeScreen final : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        RegisterState &state;
        QSqlDatabase local;
        BackOffice &backOffice;
        IcmpProbe &probe;
        QString setupIniPath;
        MainWindow &window;
        SettingsGroup &settingsGroup;
    };

    explicit BackOfficeScreen(Parts parts, QObject *parent = nullptr);

    void connectServer();
    void checkNetwork();
    void receive();
    void update();
    void upload();
    void reupload();
    // After a stored sale: the upload when real-time upload is on.
    void afterSale();

private:
    bool passGate() const;
    void show(const SyncOutcome &outcome);

    Parts m_parts;
};
