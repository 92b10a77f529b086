/*
 * Holds the register's session values and tells screens of changes through Qt signals: each setter
 * stores its value and then emits, except setUploadRange and setRegisterDate, which emit nothing.
 * Of the emitting setters, only setSettings skips a value equal to the current one. The choice
 * lists are built once, on the first call, and returned by reference from then on.
 */
#include "RegisterState.h"

#include "Clock.h"

RegisterState::RegisterState(QObject *parent)
    : QObject(parent), m_networkStatus(localStatus())
{
    // Both ends of the upload range start at the clock's today, so the range covers one day until
    // setUploadRange changes it.
    m_uploadFrom = m_uploadTo = Clock::instance().today();
}

RegisterState::~RegisterState() = default;

void RegisterState::setLogin(const QString &userId, const QString &userName, const QString &shift,
                             const QDateTime &at)
{
    m_userId = userId;
    m_userName = userName;
    m_shift = shift;
    m_loginTime = at;
    emit loginChanged();
}

void RegisterState::setSettings(const Settings &settings)
{
    // The defaulted operator== compares every field, so applying identical settings emits no
    // settingsChanged.
    if (settings == m_settings)
        return;
    m_settings = settings;
    emit settingsChanged();
}

void RegisterState::setTicketNumber(const QString &number)
{
    m_ticketNumber = number;
    emit ticketNumberChanged(number);
}

void RegisterState::setNetworkStatus(const QString &status)
{
    m_networkStatus = status;
    emit networkStatusChanged(status);
}

// Unlike the other setters, this one emits no signal, so the range is only read when something
// asks for it.
void RegisterState::setUploadRange(const QDate &from, const QDate &to)
{
    m_uploadFrom = from;
    m_uploadTo = to;
}

const QStringList &RegisterState::printerPorts()
{
    static const QStringList ports{QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"),
                                   QStringLiteral("LPT4"), QStringLiteral("LPT5")};
    return ports;
}

const QStringList &RegisterState::clearDayChoices()
{
    static const QStringList days{QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("20"),
                                  QStringLiteral("30"), QStringLiteral("60")};
    return days;
}

const QStringList &RegisterState::shifts()
{
    static const QStringList names{QStringLiteral("早班"), QStringLiteral("中班"), QStringLiteral("晚班")};
    return names;
}
