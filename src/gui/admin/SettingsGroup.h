#pragma once

#include <QGroupBox>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

#include "store/RegisterSettings.h"
#include "store/RegisterState.h"

class QAbstractButton;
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
    // The save keys write to `db`, the register's file.
    SettingsGroup(RegisterState &state, QSqlDatabase db, QWidget *parent = nullptr);

    // The data-processing page's exchanges with the back office, in the order they are shown.
    enum class DataCommand { Connect, NetworkCheck, Receive, Update, Upload, Reupload };
    QAbstractButton *commandKey(DataCommand command) const;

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
    void showSaved(const RegisterSettings::SaveOutcome &outcome);

    RegisterState &m_state;
    QSqlDatabase m_db;
    QList<QAbstractButton *> m_commands;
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
