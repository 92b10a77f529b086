/*
 * Builds the cashier group box with two tabs. The receivables page holds the printout period, and
 * the checkout connects its print key. The password page changes the password of the user
 * RegisterState names through PasswordChange. The box starts hidden: open shows it, and either
 * cancel key or a successful password change hides it again. periodStart and periodEnd read the
 * fields each time they are called.
 */
#include "CashierGroup.h"

#include "admin/PasswordChange.h"
#include "store/Clock.h"
#include "store/RegisterState.h"
#include "ui/OnScreenKeyboard.h"
#include "ui/PasswordField.h"
#include "ui/TouchButton.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

CashierGroup::CashierGroup(RegisterState &state, QSqlDatabase db, QWidget *parent)
    : QGroupBox(QStringLiteral("收银员设置"), parent), m_state(state), m_db(std::move(db))
{
    setObjectName(QStringLiteral("GroupBox7"));
    setAutoFillBackground(true);
    // The receivables page is tab 0, which open selects on the first showing.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl3"));
    m_pages->addTab(buildReceivablesPage(), QStringLiteral("应收款打印"));
    m_pages->addTab(buildPasswordPage(), QStringLiteral("密码修改"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    hide();
}

QWidget *CashierGroup::buildReceivablesPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    // Both dates start at the Clock's day when the group is built, not when it is opened.
    const QDate today = Clock::instance().today();
    const auto date = [page, today](const QString &name) {
        auto *field = new QDateEdit(today, page);
        field->setObjectName(name);
        field->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        field->setCalendarPopup(true);
        field->setMinimumHeight(34);
        return field;
    };
    const auto time = [page](const QString &name, QTime at) {
        auto *field = new QTimeEdit(at, page);
        field->setObjectName(name);
        field->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        field->setMinimumHeight(34);
        return field;
    };
    grid->addWidget(new QLabel(QStringLiteral("开始日期"), page), 0, 0);
    m_beginDate = date(QStringLiteral("begdat"));
    // By default the period runs from 08:00:00 on the begin date to 23:00:00 on the end date.
    m_beginTime = time(QStringLiteral("tim1"), QTime(8, 0, 0));
    m_endDate = date(QStringLiteral("enddat"));
    m_endTime = time(QStringLiteral("tim2"), QTime(23, 0, 0));
    grid->addWidget(m_beginDate, 0, 1);
    grid->addWidget(m_beginTime, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("结束日期"), page), 1, 0);
    grid->addWidget(m_endDate, 1, 1);
    grid->addWidget(m_endTime, 1, 2);

    auto *print = new TouchButton(QStringLiteral("SpeedButton62"), QStringLiteral("打印"), page);
    auto *cancel = new TouchButton(QStringLiteral("SpeedButton65"), QStringLiteral("取消"), page);
    for (TouchButton *b : {print, cancel})
        b->setMinimumSize(120, 48);
    m_printKey = print;
    // Cancel only hides the group; the fields keep their values for the next open.
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    auto *keys = new QHBoxLayout;
    keys->addStretch();
    keys->addWidget(print);
    keys->addWidget(cancel);
    keys->addStretch();
    grid->addLayout(keys, 2, 0, 1, 3);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget *CashierGroup::buildPasswordPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    m_old = new QLineEdit(page);
    m_old->setObjectName(QStringLiteral("oldpas1"));
    m_new = new PasswordField(QStringLiteral("newpas1"), page);
    m_repeat = new PasswordField(QStringLiteral("newpas2"), page);
    for (QLineEdit *field : {m_old, m_new, m_repeat})
        field->setMinimumHeight(34);
    form->addRow(QStringLiteral("原密码"), m_old);
    form->addRow(QStringLiteral("新密码"), m_new);
    form->addRow(QStringLiteral("新密码"), m_repeat);
    layout->addLayout(form);

    // Save and cancel are fields of the page: TAB reaches them.
    auto *save = new QPushButton(QStringLiteral("保存"), page);
    save->setObjectName(QStringLiteral("SpeedButton63"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), page);
    cancel->setObjectName(QStringLiteral("SpeedButton64"));
    auto *keys = new QHBoxLayout;
    keys->addStretch();
    for (QPushButton *b : {save, cancel}) {
        b->setAutoDefault(false);
        b->setMinimumSize(120, 44);
        keys->addWidget(b);
    }
    keys->addStretch();
    layout->addLayout(keys);
    layout->addWidget(new OnScreenKeyboard(OnScreenKeyboard::Layout::Password, page));
    // The tab chain runs old, new, repeat, save, cancel, in the form's order.
    setTabOrder(m_old, m_new);
    setTabOrder(m_new, m_repeat);
    setTabOrder(m_repeat, save);
    setTabOrder(save, cancel);

    connect(save, &QPushButton::clicked, this, &CashierGroup::savePassword);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    return page;
}

QDateTime CashierGroup::periodStart() const
{
    return QDateTime(m_beginDate->date(), m_beginTime->time());
}

QDateTime CashierGroup::periodEnd() const
{
    return QDateTime(m_endDate->date(), m_endTime->time());
}

void CashierGroup::open()
{
    // Only the first opening forces the receivables tab; later openings show whichever tab was
    // last used.
    if (!m_shownBefore)
        m_pages->setCurrentIndex(0);
    m_shownBefore = true;
    show();
    raise();
}

void CashierGroup::savePassword()
{
    QString failure;
    // The user id is taken from RegisterState at save time; PasswordChange fills failure for the
    // message.
    const PasswordChange::Outcome outcome =
        PasswordChange::change(m_db, m_state.userId(), m_old->text(), m_new->text(), m_repeat->text(), &failure);
    // Every outcome, success included, is reported in a box before focus moves.
    Prompter::instance().ask(PasswordChange::message(outcome, failure));
    switch (outcome) {
    // A plain failure leaves the fields and focus as they are, so the user can retry.
    case PasswordChange::Outcome::Failed:
        break;
    // A mismatch sends focus to the new password, and a wrong old password to the old one.
    case PasswordChange::Outcome::Mismatch:
        m_new->setFocus();
        break;
    case PasswordChange::Outcome::WrongOld:
        m_old->setFocus();
        break;
    case PasswordChange::Outcome::Changed:
        // Only a successful change clears all three fields and closes the group.
        m_old->clear();
        m_new->clear();
        m_repeat->clear();
        hide();
        break;
    }
}
