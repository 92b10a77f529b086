#include "PasswordField.h"

PasswordField::PasswordField(const QString &objectName, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(objectName);
    setEchoMode(QLineEdit::Password);
    // The style would pick a round dot where the font has one.
    setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
}
