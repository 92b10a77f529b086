/*
 * Makes a push button that never takes the focus or becomes a dialog's default, and paints it red
 * with white text whenever it turns checked.
 */
#include "TouchButton.h"

#include <QPalette>

TouchButton::TouchButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    setMinimumSize(40, 36);
    connect(this, &QAbstractButton::toggled, this, &TouchButton::showChecked);
}

TouchButton::TouchButton(const QString &objectName, const QString &text, QWidget *parent)
    : TouchButton(text, parent)
{
    setObjectName(objectName);
}

void TouchButton::setDownState(bool down)
{
    // It is made checkable first, because Qt ignores setChecked on a button that is not checkable.
    setCheckable(true);
    setChecked(down);
}

void TouchButton::showChecked(bool checked)
{
    if (checked) {
        QPalette red = palette();
        red.setColor(QPalette::Button, QColor(0xd3, 0x2f, 0x2f));
        red.setColor(QPalette::ButtonText, Qt::white);
        setPalette(red);
    } else {
        setPalette(QPalette());
    }
}
