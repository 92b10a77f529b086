/*
 * Builds a grid of touch keys from keys(layout) and wires each click to press(), which posts a key
 * press with the key's text to whichever widget has the focus. Neither the keyboard nor its keys
 * take the focus, so the field being typed into keeps it.
 */
#include "OnScreenKeyboard.h"

#include "TouchButton.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>

namespace {
// Both layouts fill 40 cells, so four full rows of ten.
constexpr int columns = 10;

QString keyText(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar(u'0' + (key - Qt::Key_0)));
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(u'a' + (key - Qt::Key_A)));
    switch (key) {
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Return:
        return QStringLiteral("\r");
    default:
        return QString();
    }
}

QString keyName(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
        return QStringLiteral("keyBackspace");
    case Qt::Key_Tab:
        return QStringLiteral("keyTab");
    case Qt::Key_Return:
        return QStringLiteral("keyEnter");
    default:
        // Digits and letters take their names from their text, such as "keyA" or "key7".
        return QStringLiteral("key") + keyText(key).toUpper();
    }
}
} // namespace

OnScreenKeyboard::OnScreenKeyboard(Layout layout, QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    int cell = 0;
    for (const Key &key : keys(layout)) {
        auto *button = new TouchButton(keyName(key.key), key.caption, this);
        const int k = key.key;
        connect(button, &QPushButton::clicked, this, [k] { press(k); });
        // Cells fill row by row: in Login, "A" is cell 10 (row 1, column 0), and "退格" starts at
        // cell 36, spanning columns 6 and 7 of row 3.
        grid->addWidget(button, cell / columns, cell % columns, 1, key.span);
        cell += key.span;
    }
}

QList<OnScreenKeyboard::Key> OnScreenKeyboard::keys(Layout layout)
{
    QList<Key> list;
    for (int k = Qt::Key_0; k <= Qt::Key_9; ++k)
        list.append({keyText(k), k});
    for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
        list.append({QString(QChar(u'A' + (k - Qt::Key_A))), k});
    if (layout == Layout::Login) {
        list.append({QStringLiteral("退格"), Qt::Key_Backspace, 2});
        list.append({QStringLiteral("回车"), Qt::Key_Return, 2});
    } else {
        list.append({QStringLiteral("<-退格键"), Qt::Key_Backspace, 2});
        list.append({QStringLiteral("TAB"), Qt::Key_Tab});
        list.append({QStringLiteral("回车"), Qt::Key_Return});
    }
    return list;
}

void OnScreenKeyboard::press(int key)
{
    // With no focused widget the press is dropped; the event is posted, so it arrives from the
    // event loop after the click handler returns.
    if (QWidget *target = QApplication::focusWidget())
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, keyText(key)));
}
