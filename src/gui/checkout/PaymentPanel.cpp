/*
 * Lays out the payment panel: the due amount, the tendered field, digit keys, quick-amount keys,
 * and confirm and cancel keys. Every key forwards to PaymentKeypad, which holds the amounts and
 * the entry-mode flag. The keypad's changed signal drives showKeypad, which copies those values
 * back into the labels and fields. The panel computes no amounts itself. It only raises
 * confirmRequested and cancelRequested, which its owner handles, and it stays hidden until shown
 * from outside.
 */
#include "PaymentPanel.h"

#include "checkout/PaymentKeypad.h"
#include "ui/TouchButton.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Every keypad key is at least 96 by 64 pixels with a bold font of pixelSize (26 by default). The
// backspace key passes 20 so its longer caption fits.
TouchButton *key(const QString &name, const QString &caption, QWidget *parent, int pixelSize = 26)
{
    auto *k = new TouchButton(name, caption, parent);
    k->setMinimumSize(96, 64);
    QFont font = k->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    k->setFont(font);
    return k;
}

} // namespace

PaymentPanel::PaymentPanel(PaymentKeypad &keypad, QWidget *parent) : QGroupBox(parent), m_keypad(keypad)
{
    setObjectName(QStringLiteral("GroupBox3"));
    setAutoFillBackground(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(8);

    QFont big = font();
    big.setPixelSize(28);
    auto *dueCaption = new QLabel(QStringLiteral("应收金额"), this);
    dueCaption->setFont(big);
    m_due = new QLabel(this);
    m_due->setObjectName(QStringLiteral("ysjelab2"));
    m_due->setFont(big);
    m_due->setStyleSheet(QStringLiteral("color: #c62828;"));
    auto *tenderedCaption = new QLabel(QStringLiteral("已收金额"), this);
    tenderedCaption->setFont(big);
    m_tendered = new QLineEdit(this);
    m_tendered->setObjectName(QStringLiteral("ysjeedit1"));
    m_tendered->setFont(big);
    m_tendered->setMinimumHeight(52);
    auto *backspace = key(QStringLiteral("LbSpeedButton3"), QStringLiteral("<-退格"), this, 20);
    backspace->setAccessibleName(QStringLiteral("退格"));
    // The entry-mode flag, kept as a hidden field as the keypad rules describe it.
    m_flag = new QLineEdit(this);
    // Read-only and hidden, so only showKeypad ever sets its text.
    m_flag->setObjectName(QStringLiteral("jzedit"));
    m_flag->setReadOnly(true);
    m_flag->hide();

    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1); // keys of one size, whatever the fields above need
    grid->addWidget(dueCaption, 0, 0, 1, 2);
    grid->addWidget(m_due, 0, 2, 1, 2);
    grid->addWidget(tenderedCaption, 1, 0, 1, 2);
    grid->addWidget(m_tendered, 1, 2, 1, 1);
    grid->addWidget(backspace, 1, 3);

    struct Digit { const char *name; const char *text; int row; int column; };
    // Digits fill rows 2 to 5 in columns 0 to 2, in calculator order with 7 8 9 at the top. Row 5
    // holds 0, 00 and, added below, the decimal point.
    const Digit digits[] = {{"LbSpeedButton4", "7", 2, 0},  {"LbSpeedButton5", "8", 2, 1},
                            {"LbSpeedButton11", "9", 2, 2}, {"LbSpeedButton12", "4", 3, 0},
                            {"LbSpeedButton13", "5", 3, 1}, {"LbSpeedButton14", "6", 3, 2},
                            {"LbSpeedButton15", "1", 4, 0}, {"LbSpeedButton16", "2", 4, 1},
                            {"LbSpeedButton17", "3", 4, 2}, {"LbSpeedButton19", "0", 5, 0},
                            {"LbSpeedButton18", "00", 5, 1}};
    for (const Digit &d : digits) {
        const QString text = QString::fromLatin1(d.text);
        auto *k = key(QString::fromLatin1(d.name), text, this);
        // text is captured by value, so each key sends its own caption, for example "00" as two
        // zeros in one press.
        connect(k, &QPushButton::clicked, this, [this, text] { m_keypad.digit(text); });
        grid->addWidget(k, d.row, d.column);
    }
    auto *point = key(QStringLiteral("LbSpeedButton20"), QStringLiteral("."), this);
    point->setAccessibleName(QStringLiteral("小数点"));
    connect(point, &QPushButton::clicked, this, [this] { m_keypad.point(); });
    grid->addWidget(point, 5, 2);

    // The quick amounts go down column 3 from row 2, giving 100, 50, 20 and 10 in rows 2 to 5.
    const std::pair<const char *, int> quick[] = {
        {"LbSpeedButton21", 100}, {"LbSpeedButton22", 50}, {"LbSpeedButton23", 20}, {"LbSpeedButton24", 10}};
    int row = 2;
    for (const auto &[name, amount] : quick) {
        auto *k = key(QString::fromLatin1(name), QString::number(amount), this);
        connect(k, &QPushButton::clicked, this, [this, amount] { m_keypad.quickAmount(amount); });
        grid->addWidget(k, row++, 3);
    }

    auto *confirm = key(QStringLiteral("LbSpeedButton25"), QStringLiteral("确定"), this);
    auto *cancel = key(QStringLiteral("LbSpeedButton26"), QStringLiteral("取消"), this);
    grid->addWidget(confirm, 6, 0, 1, 2);
    grid->addWidget(cancel, 6, 2, 1, 2);
    // The hidden pair shares the visible keys' handlers; Enter in the field confirms as well.
    auto *hiddenConfirm = new TouchButton(QStringLiteral("SpeedButton22"), QStringLiteral("确定"), this);
    hiddenConfirm->hide();
    auto *hiddenCancel = new TouchButton(QStringLiteral("SpeedButton23"), QStringLiteral("取消"), this);
    hiddenCancel->hide();
    for (QPushButton *k : {static_cast<QPushButton *>(confirm), static_cast<QPushButton *>(hiddenConfirm)})
        connect(k, &QPushButton::clicked, this, &PaymentPanel::confirmRequested);
    for (QPushButton *k : {static_cast<QPushButton *>(cancel), static_cast<QPushButton *>(hiddenCancel)})
        connect(k, &QPushButton::clicked, this, &PaymentPanel::cancelRequested);
    // Enter in the tendered field raises the same confirm request as the keys.
    connect(m_tendered, &QLineEdit::returnPressed, this, &PaymentPanel::confirmRequested);

    // textEdited fires only for typing, so the setText in showKeypad does not send the value back
    // to the keypad.
    connect(m_tendered, &QLineEdit::textEdited, this, [this](const QString &text) { m_keypad.setTendered(text); });
    connect(&m_keypad, &PaymentKeypad::changed, this, &PaymentPanel::showKeypad);
    // Fills the labels once at construction, before the keypad has emitted any change.
    showKeypad();
    hide();
}

void PaymentPanel::showKeypad()
{
    m_due->setText(m_keypad.due());
    // The text is replaced only when it differs, so the cursor is not moved while the user types
    // in the field.
    if (m_tendered->text() != m_keypad.tendered())
        m_tendered->setText(m_keypad.tendered());
    m_flag->setText(m_keypad.flag());
}
