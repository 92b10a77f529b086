#pragma once

#include <QColor>
#include <QPushButton>

// A touch key of the order screens: never takes the focus, filled with a colour of its own.
class OrderKey final : public QPushButton
{
    Q_OBJECT
public:
    OrderKey(const QString &objectName, const QString &text, QWidget *parent);

    // Button fill; an invalid colour gives the style's own.
    void setFill(const QColor &color);
    QColor fill() const { return m_fill; }

private:
    QColor m_fill;
};
