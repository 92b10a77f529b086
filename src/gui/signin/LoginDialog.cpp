/*
 * Builds the sign-in form and drives it from the keyboard. Return, Enter and Down step forward
 * through the id, password, shift and the two buttons; Up steps back; Escape cancels. Leaving the
 * id field looks the user up in the given database and fills the read-only name field, or says the
 * user does not exist and puts the focus back. entry() hands the four values to the caller after
 * the dialog is accepted; the dialog itself checks nothing beyond the name lookup.
 */
#include "LoginDialog.h"

#include "store/DemoData.h"
#include "store/Prompter.h"
#include "store/RegisterState.h"
#include "store/SqlStatement.h"
#include "ui/OnScreenKeyboard.h"
#include "ui/PasswordField.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QVBoxLayout>

LoginDialog::LoginDialog(QSqlDatabase db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint), m_db(std::move(db))
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("茗岚系统 用户登录"));

    auto *title = new QLabel(QStringLiteral("茗岚系统 收银登录"), this);
    QFont big = title->font();
    big.setPixelSize(24);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);

    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("Edit1"));
    m_password = new PasswordField(QStringLiteral("Edit2"), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Edit3"));
    // Only the lookup fills the name, and with no focus the field also stays out of the stepping
    // order.
    m_name->setReadOnly(true);
    m_name->setFocusPolicy(Qt::NoFocus);
    m_shift = new QComboBox(this);
    m_shift->setObjectName(QStringLiteral("btcomb"));
    m_shift->addItems(RegisterState::shifts());
    // No shift is preselected, so the cashier must pick one; until then entry() carries an empty
    // shift.
    m_shift->setCurrentIndex(-1);
    for (QWidget *field : {static_cast<QWidget *>(m_id), static_cast<QWidget *>(m_password),
                           static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_shift)})
        field->setMinimumHeight(36);

    auto *user = new QGroupBox(QStringLiteral("用户信息"), this);
    auto *form = new QFormLayout(user);
    form->addRow(QStringLiteral("用户号"), m_id);
    form->addRow(QStringLiteral("密  码"), m_password);
    form->addRow(QStringLiteral("用户名"), m_name);
    form->addRow(QStringLiteral("班 次"), m_shift);

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("LbButton1"));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("LbButton2"));
    for (QPushButton *button : {m_ok, m_cancel}) {
        // Without auto-default, no button becomes a default that Return would press.
        button->setAutoDefault(false);
        button->setMinimumSize(120, 44);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();

    auto *hint = new QLabel(QStringLiteral("测试用户号:%1  密码:%2        单机版")
                                .arg(DemoData::testUserId(), DemoData::testPassword()),
                            this);
    hint->setObjectName(QStringLiteral("hintLabel"));
    hint->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(user);
    layout->addLayout(buttons);
    layout->addWidget(new OnScreenKeyboard(OnScreenKeyboard::Layout::Login, this));
    layout->addWidget(hint);

    // This list sets the Tab order and is also what moveFocus() cycles through; every member gets
    // the key filter.
    m_order = {m_id, m_password, m_shift, m_ok, m_cancel};
    for (int i = 0; i + 1 < m_order.size(); ++i)
        setTabOrder(m_order[i], m_order[i + 1]);
    for (QWidget *w : m_order)
        w->installEventFilter(this);

    connect(m_ok, &QPushButton::clicked, this, [this] {
        // A touch that does not move the focus still leaves the id field.
        if (focusWidget() == m_id)
            leaveUserId();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(560, 560);
    m_id->setFocus();
}

SignIn::Entry LoginDialog::entry() const
{
    return {m_id->text(), m_password->text(), m_shift->currentText(), m_name->text()};
}

bool LoginDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // These keys are handled for every widget in m_order, buttons included, so Return on a
        // focused button moves the focus on instead of pressing it.
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            moveFocus(1);
            return true;
        case Qt::Key_Up:
            moveFocus(-1);
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_id) {
        // A message box or another window taking over is not leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            leaveUserId();
    }
    return QDialog::eventFilter(watched, event);
}

void LoginDialog::leaveUserId()
{
    // A blank or whitespace-only id is not looked up and leaves the name field as it is.
    if (m_id->text().trimmed().isEmpty())
        return;
    std::optional<QString> name;
    try {
        name = SignIn::userName(m_db, m_id->text());
    } catch (const DbError &error) {
        // A database failure is only reported, and the focus stays wherever it went.
        Prompter::show(QStringLiteral("读取用户失败!\r\n") + error.text(), QStringLiteral("提示"), Prompter::Icon::Information);
        return;
    }
    if (name) {
        m_name->setText(*name);
        return;
    }
    // For an unknown id the focus goes back to the id field so it can be corrected.
    Prompter::show(QStringLiteral("对不起，不存在此用户!"), QStringLiteral("提示"), Prompter::Icon::Information);
    m_id->setFocus();
}

void LoginDialog::moveFocus(int step)
{
    // If the focus is outside the order, or nowhere, stepping starts at the first field. Otherwise
    // the step wraps around: with five widgets, forward from the cancel button gives (4 + 1 + 5) %
    // 5 = 0, the id field, and back from the id gives (0 - 1 + 5) % 5 = 4.
    const qsizetype at = m_order.indexOf(focusWidget());
    const qsizetype count = m_order.size();
    const qsizetype next = at < 0 ? 0 : (at + step + count) % count;
    m_order[next]->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}
