#pragma once

#include <QGroupBox>

class PaymentKeypad;
class QLabel;
class QLineEdit;

// The payment panel (GroupBox3): amount due, the tendered field with its backspace, the keypad,
// 确定 and 取消. It shows the keypad model and feeds it; the commit belongs to the checkout.
class PaymentPanel final : public QGroupBox
{
    Q_OBJECT
public:
    PaymentPanel(PaymentKeypad &keypad, QWidget *parent);

    QLineEdit *tenderedField() const { return m_tendered; }

signals:
    void confirmRequested();
    void cancelRequested();

private:
    void showKeypad();

    PaymentKeypad &m_keypad;
    QLabel *m_due;
    QLineEdit *m_tendered;
    QLineEdit *m_flag;
};
