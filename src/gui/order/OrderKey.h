#pragma once

#include "ui/TouchButton.h"

#include <QColor>

// A touch key of the order screens that also carries a fill colour of its own (yellow category
// keys, light-blue or red product keys). Pressed option keys use the touch key's down state.
class OrderKey final : public TouchButton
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
