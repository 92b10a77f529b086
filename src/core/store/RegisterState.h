#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

// Who is working, with which settings, on which ticket: what every screen shows and every
// operation reads. A change here applies at once, saved or not.
class RegisterState final : public QObject
{
    Q_OBJECT
public:
    explicit RegisterState(QObject *parent = nullptr);
    ~RegisterState() override;

    // Working settings, loaded from tl_lsb at login and edited on the settings pages.
    struct Settings
    {
        QString registerCode;    // 收银机代码 (poscode1)
        QString shopName;        // 商店名称 (yname1)
        QString advert1;         // 备注9 (yname2)
        QString advert2;         // 备注10 (yname3)
        QDate businessDate;      // 当前日期 (posdat2)
        bool realtimeUpload = false; // 实时上传 (CheckBox1)
        bool noReceipt = false;  // 备注2 (CheckBox2)
        QString printerPort;     // 备注8 (prncomb): "LPT1".."LPT5" or empty
        QString ticketInsert;    // 备注7 (lshedit), as edited
        bool autoClear = false;  // 显示删除 (CheckBox3)
        QString clearDays;       // 备注1 (tscomb1): "5".."60" or empty
        bool operator==(const Settings &) const = default;
    };

    // Sign-in values.
    QString userId() const { return m_userId; }       // as typed, not trimmed
    QString userName() const { return m_userName; }
    QString shift() const { return m_shift; }
    QDateTime loginTime() const { return m_loginTime; }
    void setLogin(const QString &userId, const QString &userName, const QString &shift, const QDateTime &at);

    const Settings &settings() const { return m_settings; }
    void setSettings(const Settings &settings);

    // The computer's date at login: ticket numbers and promotion prices use it.
    QDate registerDate() const { return m_registerDate; }
    void setRegisterDate(const QDate &date) { m_registerDate = date; }

    // The number the next completed ticket receives (shown in lsb) and its counter.
    QString ticketNumber() const { return m_ticketNumber; }
    void setTicketNumber(const QString &number);

    // "本地" (local only) or "网络" (online).
    QString networkStatus() const { return m_networkStatus; }
    void setNetworkStatus(const QString &status);

    // Date range of the sales re-upload (dat1, dat2).
    QDate uploadFrom() const { return m_uploadFrom; }
    QDate uploadTo() const { return m_uploadTo; }
    void setUploadRange(const QDate &from, const QDate &to);

    static QString localStatus() { return QStringLiteral("本地"); }
    static QString onlineStatus() { return QStringLiteral("网络"); }
    static const QStringList &printerPorts();
    static const QStringList &clearDayChoices();
    static const QStringList &shifts();

signals:
    void loginChanged();
    void settingsChanged();
    void ticketNumberChanged(const QString &number);
    void networkStatusChanged(const QString &status);

private:
    QString m_userId;
    QString m_userName;
    QString m_shift;
    QDateTime m_loginTime;
    Settings m_settings;
    QDate m_registerDate;
    QString m_ticketNumber;
    QString m_networkStatus;
    QDate m_uploadFrom;
    QDate m_uploadTo;
};
