#pragma once

#include <QGroupBox>
#include <QString>
#include <functional>

#include "store/RegisterState.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;

// The system settings group: data processing, shop and basic pages. Every field edits the
// working settings at once; the save keys only make them survive a restart.
class SettingsGroup final : public QGroupBox
{
    Q_OBJECT
public:
    explicit SettingsGroup(RegisterState &state, QWidget *parent = nullptr);

    // The local connection the save keys write to.
    void setConnection(const QString &connection) { m_connection = connection; }
    void open();
    void close();

signals:
    void openChanged(bool open);

private:
    QWidget *buildDataPage();
    QWidget *buildShopPage();
    QWidget *buildBasicPage();
    void showSettings();
    void edit(const std::function<void(RegisterState::Settings &)> &change);
    void saveShop();
    void saveBasic();

    RegisterState &m_state;
    QString m_connection;
    QTabWidget *m_pages = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QLabel *m_network = nullptr;
    QLineEdit *m_registerCode = nullptr;
    QLineEdit *m_shopName = nullptr;
    QDateEdit *m_businessDate = nullptr;
    QLineEdit *m_advert1 = nullptr;
    QLineEdit *m_advert2 = nullptr;
    QComboBox *m_port = nullptr;
    QLineEdit *m_insert = nullptr;
    QCheckBox *m_realtime = nullptr;
    QCheckBox *m_noReceipt = nullptr;
    QCheckBox *m_autoClear = nullptr;
    QComboBox *m_clearDays = nullptr;
};
