#pragma once

#include <QLineEdit>

// A text field that shows a "*" for every character typed, whatever the style's own mask.
class PasswordField final : public QLineEdit
{
    Q_OBJECT
public:
    PasswordField(const QString &objectName, QWidget *parent);
};
