/*
 * Keeps a key's own fill colour and applies it through the palette, with white or black text
 * chosen by the fill's grey level.
 */
#include "OrderKey.h"

#include <QPalette>

OrderKey::OrderKey(const QString &objectName, const QString &text, QWidget *parent)
    : TouchButton(objectName, text, parent)
{
}

void OrderKey::setFill(const QColor &color)
{
    if (color == m_fill)
        return;
    m_fill = color;
    QPalette p;
    if (color.isValid()) {
        p = palette();
        p.setColor(QPalette::Button, color);
        p.setColor(QPalette::ButtonText, qGray(color.rgb()) < 128 ? QColor(Qt::white) : QColor(Qt::black));
    }
    setPalette(p);
}
