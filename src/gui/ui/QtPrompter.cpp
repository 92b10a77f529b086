/*
 * Shows a Prompter message as a modal QMessageBox over the active window, with Chinese captions on
 * its buttons, and turns the result into Ok or Cancel.
 */
#include "QtPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace {
QMessageBox::Icon boxIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Information:
        return QMessageBox::Information;
    case Prompter::Icon::Warning:
        return QMessageBox::Warning;
    case Prompter::Icon::Question:
        return QMessageBox::Question;
    case Prompter::Icon::Critical:
        return QMessageBox::Critical;
    // Icon::None falls through to the no-icon result below.
    case Prompter::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

Prompter::Answer QtPrompter::ask(const Message &message)
{
    const QMessageBox::StandardButtons buttons =
        message.buttons == Buttons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
    QMessageBox box(boxIcon(message.icon), message.caption, message.text, buttons, QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    if (message.buttons == Buttons::OkCancel)
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    // Any result other than Ok, such as Cancel or closing the box, answers Cancel.
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}
