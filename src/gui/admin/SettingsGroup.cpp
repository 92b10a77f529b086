/*
 * Builds the system-settings group box with three tabs and keeps every field in step with the
 * register state's settings in both directions. A user edit goes through edit, which copies the
 * current settings, changes one member and writes the whole struct back. Each settingsChanged
 * signal runs showSettings, which refills every field with its signals blocked, so the refill does
 * not feed back into edit. The two save keys hand the database and the state to RegisterSettings
 * and report the outcome. The six data command keys are only created here and are reached through
 * commandKey. The group starts hidden; open and close show or hide it and announce it through
 * openChanged.
 */
#include "SettingsGroup.h"

#include "store/Clock.h"
#include "store/Prompter.h"
#include "store/RegisterSettings.h"
#include "ui/TouchButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

QDateEdit *dateField(const QString &name, QWidget *parent)
{
    // The field starts at the clock's today, so both upload-range fields begin on the same day.
    auto *field = new QDateEdit(Clock::instance().today(), parent);
    field->setObjectName(name);
    field->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    field->setCalendarPopup(true);
    field->setMinimumHeight(34);
    return field;
}

QLineEdit *textField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMinimumHeight(34);
    return field;
}

// Calls setText only when the text differs. A keystroke fires textEdited, the state then stores
// that same text, and the refresh that follows leaves the field alone, so the cursor is not moved
// while the user types.
void setTextKeepingCursor(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

} // namespace

SettingsGroup::SettingsGroup(RegisterState &state, QSqlDatabase db, QWidget *parent)
    : QGroupBox(QStringLiteral("系统设置"), parent), m_state(state), m_db(std::move(db))
{
    // The group and its child widgets get fixed object names so that other code can find them by
    // name.
    setObjectName(QStringLiteral("GroupBox4"));
    setAutoFillBackground(true);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl2"));
    m_pages->addTab(buildDataPage(), QStringLiteral("数据处理"));
    m_pages->addTab(buildShopPage(), QStringLiteral("商店名称"));
    m_pages->addTab(buildBasicPage(), QStringLiteral("基本设置"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);

    // This connect needs m_network to exist, and buildDataPage created it on the addTab line
    // above. If the pages were built after this point, the label would still be null here.
    connect(&m_state, &RegisterState::settingsChanged, this, &SettingsGroup::showSettings);
    connect(&m_state, &RegisterState::networkStatusChanged, m_network, &QLabel::setText);
    // All fields exist by now, so the first fill can run. The group is then hidden until open is
    // called.
    showSettings();
    hide();
}

QWidget *SettingsGroup::buildDataPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);

    auto *label = new QLabel(QStringLiteral("上传日期"), page);
    label->setObjectName(QStringLiteral("Label13"));
    m_from = dateField(QStringLiteral("dat1"), page);
    m_to = dateField(QStringLiteral("dat2"), page);
    // dateChanged does not fire for a date edit's starting value, so the first range (today to
    // today) is pushed into the state explicitly. After that, the lambda below reports every later
    // change to either date.
    m_state.setUploadRange(m_from->date(), m_to->date());
    const auto range = [this] { m_state.setUploadRange(m_from->date(), m_to->date()); };
    connect(m_from, &QDateEdit::dateChanged, this, range);
    connect(m_to, &QDateEdit::dateChanged, this, range);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_from, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("至"), page), 0, 2);
    grid->addWidget(m_to, 0, 3);

    auto *status = new QGroupBox(QStringLiteral("网络状态"), page);
    status->setObjectName(QStringLiteral("GroupBox6"));
    m_network = new QLabel(m_state.networkStatus(), status);
    m_network->setObjectName(QStringLiteral("ztlab"));
    QFont big = m_network->font();
    big.setPixelSize(20);
    m_network->setFont(big);
    auto *statusLayout = new QVBoxLayout(status);
    statusLayout->addWidget(m_network);
    grid->addWidget(status, 1, 0, 1, 4);

    // The assembly wires these to the back office.
    const QList<std::pair<QString, QString>> commands{
        {QStringLiteral("SpeedButton58"), QStringLiteral("连接服务器")},
        {QStringLiteral("SpeedButton57"), QStringLiteral("网络判断")},
        {QStringLiteral("SpeedButton59"), QStringLiteral("初始档案接收")},
        {QStringLiteral("SpeedButton60"), QStringLiteral("数据更新")},
        {QStringLiteral("SpeedButton41"), QStringLiteral("销售上传")},
        {QStringLiteral("SpeedButton11"), QStringLiteral("销售重新上传")}};
    // Places two keys per row, each spanning two columns: at 0 goes to row 2, column 0; at 1 to
    // row 2, column 2; at 5 to row 4, column 2. That leaves row 6 free for the confirm key.
    int at = 0;
    for (const auto &[name, caption] : commands) {
        auto *button = new TouchButton(name, caption, page);
        button->setMinimumHeight(48);
        // The list order must match DataCommand, because commandKey indexes it by the enum's
        // value: Connect is 0 and gets the first key, Reupload is 5 and gets the last.
        m_commands.append(button);
        grid->addWidget(button, 2 + at / 2, (at % 2) * 2, 1, 2);
        ++at;
    }

    auto *ok = new TouchButton(QStringLiteral("SpeedButton40"), QStringLiteral("确定"), page);
    ok->setMinimumHeight(48);
    connect(ok, &QPushButton::clicked, this, &SettingsGroup::close);
    grid->addWidget(ok, 6, 1, 1, 2);
    grid->setRowStretch(7, 1);
    return page;
}

QWidget *SettingsGroup::buildShopPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    m_registerCode = textField(QStringLiteral("poscode1"), page);
    // Read-only, so the register code changes only through showSettings and has no edit handler.
    m_registerCode->setReadOnly(true);
    m_shopName = textField(QStringLiteral("yname1"), page);
    m_businessDate = dateField(QStringLiteral("posdat2"), page);
    m_advert1 = textField(QStringLiteral("yname2"), page);
    m_advert2 = textField(QStringLiteral("yname3"), page);
    form->addRow(QStringLiteral("收银机代码"), m_registerCode);
    form->addRow(QStringLiteral("商店名称"), m_shopName);
    form->addRow(QStringLiteral("当前pos日期"), m_businessDate);
    form->addRow(QStringLiteral("广告1"), m_advert1);
    form->addRow(QStringLiteral("广告2"), m_advert2);
    auto *save = new TouchButton(QStringLiteral("SpeedButton43"), QStringLiteral("保存"), page);
    save->setMinimumHeight(48);
    form->addRow(QString(), save);

    // textEdited fires only for user typing, never for setText, so these handlers react only to
    // the cashier's own edits.
    connect(m_shopName, &QLineEdit::textEdited, this,
            [this](const QString &t) { edit([&](RegisterState::Settings &s) { s.shopName = t; }); });
    connect(m_advert1, &QLineEdit::textEdited, this,
            [this](const QString &t) { edit([&](RegisterState::Settings &s) { s.advert1 = t; }); });
    connect(m_advert2, &QLineEdit::textEdited, this,
            [this](const QString &t) { edit([&](RegisterState::Settings &s) { s.advert2 = t; }); });
    // dateChanged also fires for setDate. That is why showSettings blocks this field's signals
    // while it refills it.
    connect(m_businessDate, &QDateEdit::dateChanged, this,
            [this](const QDate &d) { edit([&](RegisterState::Settings &s) { s.businessDate = d; }); });
    connect(save, &QPushButton::clicked, this, &SettingsGroup::saveShop);
    return page;
}

QWidget *SettingsGroup::buildBasicPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    m_port = new QComboBox(page);
    m_port->setObjectName(QStringLiteral("prncomb"));
    m_port->addItems(RegisterState::printerPorts());
    // No port is selected until showSettings finds the stored one. If the stored name is not in
    // the list, findText returns -1 and the combo stays blank.
    m_port->setCurrentIndex(-1);
    m_insert = textField(QStringLiteral("lshedit"), page);
    m_realtime = new QCheckBox(QStringLiteral("实时上传"), page);
    m_realtime->setObjectName(QStringLiteral("CheckBox1"));
    m_noReceipt = new QCheckBox(QStringLiteral("不打小票"), page);
    m_noReceipt->setObjectName(QStringLiteral("CheckBox2"));
    m_autoClear = new QCheckBox(QStringLiteral("数据自动清除"), page);
    m_autoClear->setObjectName(QStringLiteral("CheckBox3"));
    m_clearDays = new QComboBox(page);
    m_clearDays->setObjectName(QStringLiteral("tscomb1"));
    m_clearDays->addItems(RegisterState::clearDayChoices());
    m_clearDays->setCurrentIndex(-1);
    for (QWidget *w : {static_cast<QWidget *>(m_port), static_cast<QWidget *>(m_clearDays)})
        w->setMinimumHeight(34);

    form->addRow(QStringLiteral("打印口"), m_port);
    form->addRow(QStringLiteral("流水号添加"), m_insert);
    form->addRow(QString(), m_realtime);
    form->addRow(QString(), m_noReceipt);
    auto *clearing = new QHBoxLayout;
    clearing->addWidget(m_autoClear);
    clearing->addWidget(m_clearDays);
    clearing->addWidget(new QLabel(QStringLiteral("天"), page));
    clearing->addStretch();
    form->addRow(QString(), clearing);
    auto *save = new TouchButton(QStringLiteral("SpeedButton56"), QStringLiteral("保存"), page);
    save->setMinimumHeight(48);
    form->addRow(QString(), save);

    // The lambda reads currentText, so a cleared selection (index -1) stores an empty port name.
    connect(m_port, &QComboBox::currentIndexChanged, this, [this] {
        edit([&](RegisterState::Settings &s) { s.printerPort = m_port->currentText(); });
    });
    connect(m_insert, &QLineEdit::textEdited, this,
            [this](const QString &t) { edit([&](RegisterState::Settings &s) { s.ticketInsert = t; }); });
    connect(m_realtime, &QCheckBox::toggled, this,
            [this](bool on) { edit([&](RegisterState::Settings &s) { s.realtimeUpload = on; }); });
    connect(m_noReceipt, &QCheckBox::toggled, this,
            [this](bool on) { edit([&](RegisterState::Settings &s) { s.noReceipt = on; }); });
    connect(m_autoClear, &QCheckBox::toggled, this,
            [this](bool on) { edit([&](RegisterState::Settings &s) { s.autoClear = on; }); });
    connect(m_clearDays, &QComboBox::currentIndexChanged, this, [this] {
        edit([&](RegisterState::Settings &s) { s.clearDays = m_clearDays->currentText(); });
    });
    connect(save, &QPushButton::clicked, this, &SettingsGroup::saveBasic);
    return page;
}

QAbstractButton *SettingsGroup::commandKey(DataCommand command) const
{
    // at() requires the index to be within the six keys created in buildDataPage, which covers
    // every DataCommand value.
    return m_commands.at(static_cast<int>(command));
}

void SettingsGroup::showSettings()
{
    const RegisterState::Settings &s = m_state.settings();
    const QList<QObject *> fields{m_registerCode, m_shopName, m_businessDate, m_advert1, m_advert2, m_port,
                                  m_insert,       m_realtime, m_noReceipt,    m_autoClear, m_clearDays};
    // QSignalBlocker cannot be copied, so each blocker is held through a shared_ptr in the list.
    // All of them live until the function returns, and only then are the fields' signals
    // unblocked.
    QList<std::shared_ptr<QSignalBlocker>> blockers;
    for (QObject *field : fields)
        blockers.append(std::make_shared<QSignalBlocker>(field));
    setTextKeepingCursor(m_registerCode, s.registerCode);
    setTextKeepingCursor(m_shopName, s.shopName);
    // An invalid stored date leaves the field showing its previous date.
    if (s.businessDate.isValid())
        m_businessDate->setDate(s.businessDate);
    setTextKeepingCursor(m_advert1, s.advert1);
    setTextKeepingCursor(m_advert2, s.advert2);
    m_port->setCurrentIndex(m_port->findText(s.printerPort));
    setTextKeepingCursor(m_insert, s.ticketInsert);
    m_realtime->setChecked(s.realtimeUpload);
    m_noReceipt->setChecked(s.noReceipt);
    m_autoClear->setChecked(s.autoClear);
    m_clearDays->setCurrentIndex(m_clearDays->findText(s.clearDays));
}

// Replaces the whole settings struct on every change. Any member that the change does not touch is
// written back with the value read on the line below.
void SettingsGroup::edit(const std::function<void(RegisterState::Settings &)> &change)
{
    RegisterState::Settings s = m_state.settings();
    change(s);
    m_state.setSettings(s);
}

void SettingsGroup::open()
{
    show();
    raise();
    // Emitted after the group is shown, so listeners react once it is already visible.
    emit openChanged(true);
}

void SettingsGroup::close()
{
    hide();
    emit openChanged(false);
}

void SettingsGroup::saveShop()
{
    showSaved(RegisterSettings::saveShopPage(m_db, m_state));
}

void SettingsGroup::saveBasic()
{
    showSaved(RegisterSettings::saveBasicPage(m_db, m_state));
}

// Shows the save result. Saved and DaysMissing show fixed notices. Refused and Failed show the
// message carried by the outcome. NoRecord shows nothing.
void SettingsGroup::showSaved(const RegisterSettings::SaveOutcome &outcome)
{
    switch (outcome.result) {
    case RegisterSettings::SaveResult::Saved:
        Prompter::notice(QStringLiteral("信息修改完成"));
        break;
    case RegisterSettings::SaveResult::DaysMissing:
        Prompter::notice(QStringLiteral("请选择有效的删除日期范围"));
        // Moves focus to the day combo, since that choice is what DaysMissing says is missing.
        m_clearDays->setFocus();
        break;
    case RegisterSettings::SaveResult::Refused:
    case RegisterSettings::SaveResult::Failed:
        Prompter::show(outcome.message, QStringLiteral("提示"), Prompter::Icon::Information);
        break;
    case RegisterSettings::SaveResult::NoRecord:
        break;
    }
}
