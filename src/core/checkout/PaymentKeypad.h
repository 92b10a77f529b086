#pragma once

#include <QObject>
#include <QString>

// The payment panel's entry: amount due, amount tendered and the entry-mode flag that decides
// whether the next key replaces the tendered text ("1") or extends it ("2", or empty at start).
class PaymentKeypad final : public QObject
{
    Q_OBJECT
public:
    explicit PaymentKeypad(QObject *parent = nullptr) : QObject(parent) {}

    QString due() const { return m_due; }
    QString tendered() const { return m_tendered; }
    QString flag() const { return m_flag; }
    bool isOpen() const { return m_open; }

    // 结帐: with lines on the ticket, shows the panel with the tendered amount preset to the due
    // amount; with none, nothing happens and false is returned.
    bool open(bool ticketHasLines, const QString &dueText);
    // Digit keys "0".."9" and "00".
    void digit(const QString &key);
    // ".": ignored while the tendered text holds a point.
    void point();
    void backspace();
    // 100, 50, 20, 10: the tendered text becomes the amount; the flag stays.
    void quickAmount(int amount);
    // Typing on a physical keyboard.
    void setTendered(const QString &text);
    // 取消: panel hidden, tendered cleared, the next key replaces.
    void cancel();
    // A line was added to the ticket: the next key replaces the tendered text.
    void resetTender();
    // After a stored sale: panel hidden and tendered cleared; the flag stays.
    void closeAfterSale();

signals:
    void changed();

private:
    void key(const QString &text);

    QString m_due;
    QString m_tendered;
    QString m_flag;
    bool m_open = false;
};
