#pragma once

#include <QGroupBox>
#include <QString>

class QDateEdit;
class QLineEdit;
class QTabWidget;
class QTimeEdit;
class RegisterState;

// The cashier group: the receivables printout's period and the password change. It leaves the
// rest of the screen usable.
class CashierGroup final : public QGroupBox
{
    Q_OBJECT
public:
    explicit CashierGroup(RegisterState &state, QWidget *parent = nullptr);

    void setConnection(const QString &connection) { m_connection = connection; }
    void open();

private:
    QWidget *buildReceivablesPage();
    QWidget *buildPasswordPage();
    void savePassword();

    RegisterState &m_state;
    QString m_connection;
    QTabWidget *m_pages = nullptr;
    bool m_shownBefore = false;
    QLineEdit *m_old = nullptr;
    QLineEdit *m_new = nullptr;
    QLineEdit *m_repeat = nullptr;
};
