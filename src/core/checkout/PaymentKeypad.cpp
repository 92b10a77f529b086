/*
 * Holds the payment panel's entry state; each change emits changed(). A key replaces the tendered
 * text only while the flag is "1" and then sets the flag to "2". The flag starts empty, so after
 * open a digit extends the preset due: "12.50" followed by "0" gives "12.500".
 */
#include "PaymentKeypad.h"

bool PaymentKeypad::open(bool ticketHasLines, const QString &dueText)
{
    if (!ticketHasLines)
        return false;
    m_due = dueText;
    // The tendered amount starts equal to the due amount, so confirming at once pays the exact
    // amount.
    m_tendered = dueText;
    m_open = true;
    emit changed();
    return true;
}

void PaymentKeypad::key(const QString &text)
{
    if (m_flag == QStringLiteral("1")) {
        m_tendered = text;
        m_flag = QStringLiteral("2");
    } else {
        m_tendered += text;
    }
    emit changed();
}

void PaymentKeypad::digit(const QString &key)
{
    this->key(key);
}

void PaymentKeypad::point()
{
    if (m_tendered.contains(QLatin1Char('.')))
        return;
    key(QStringLiteral("."));
}

void PaymentKeypad::backspace()
{
    // A text of only blanks is left as it is and emits nothing.
    if (m_tendered.trimmed().isEmpty())
        return;
    m_tendered.chop(1);
    emit changed();
}

void PaymentKeypad::quickAmount(int amount)
{
    m_tendered = QString::number(amount);
    emit changed();
}

void PaymentKeypad::setTendered(const QString &text)
{
    m_tendered = text;
    emit changed();
}

void PaymentKeypad::cancel()
{
    m_open = false;
    m_tendered.clear();
    m_flag = QStringLiteral("1");
    emit changed();
}

void PaymentKeypad::resetTender()
{
    m_flag = QStringLiteral("1");
    emit changed();
}

void PaymentKeypad::closeAfterSale()
{
    m_open = false;
    m_tendered.clear();
    emit changed();
}
