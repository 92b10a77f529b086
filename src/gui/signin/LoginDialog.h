#pragma once

#include "signin/SignIn.h"

#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

// The login dialog: user id, password and shift, typed on its own touch keyboard. It looks the
// user up when the id is left; whether the login succeeds is decided by the sign-in.
class LoginDialog final : public QDialog
{
    Q_OBJECT
public:
    // `db` is the register's file, where the user is looked up.
    explicit LoginDialog(QSqlDatabase db, QWidget *parent = nullptr);

    SignIn::Entry entry() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leaveUserId();
    void moveFocus(int step);

    QSqlDatabase m_db;
    QLineEdit *m_id;
    QLineEdit *m_password;
    QLineEdit *m_name;
    QComboBox *m_shift;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QList<QWidget *> m_order;
};
