#pragma once

#include <QDateTime>
#include <QGroupBox>
#include <QSqlDatabase>
#include <QString>

class QAbstractButton;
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
    // The password page writes to `db`, the register's file.
    CashierGroup(RegisterState &state, QSqlDatabase db, QWidget *parent = nullptr);

    // 打印 on the receivables page; the checkout wires it to the report.
    QAbstractButton *printKey() const { return m_printKey; }
    // The receivables period: start date at start time to end date at end time.
    QDateTime periodStart() const;
    QDateTime periodEnd() const;
    void open();

private:
    QWidget *buildReceivablesPage();
    QWidget *buildPasswordPage();
    void savePassword();

    RegisterState &m_state;
    QSqlDatabase m_db;
    QAbstractButton *m_printKey = nullptr;
    QDateEdit *m_beginDate = nullptr;
    QTimeEdit *m_beginTime = nullptr;
    QDateEdit *m_endDate = nullptr;
    QTimeEdit *m_endTime = nullptr;
    QTabWidget *m_pages = nullptr;
    bool m_shownBefore = false;
    QLineEdit *m_old = nullptr;
    QLineEdit *m_new = nullptr;
    QLineEdit *m_repeat = nullptr;
};
