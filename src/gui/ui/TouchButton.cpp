#include "TouchButton.h"

#include <QPalette>

TouchButton::TouchButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    setMinimumSize(40, 36);
}

TouchButton::TouchButton(const QString &objectName, const QString &text, QWidget *parent)
    : TouchButton(text, parent)
{
    setObjectName(objectName);
}

void TouchButton::setDownState(bool down)
{
    if (down == m_down)
        return;
    m_down = down;
    if (down) {
        QPalette red = palette();
        red.setColor(QPalette::Button, QColor(0xd3, 0x2f, 0x2f));
        red.setColor(QPalette::ButtonText, Qt::white);
        setPalette(red);
    } else {
        setPalette(QPalette());
    }
}
