#pragma once

#include <QList>
#include <QString>
#include <QWidget>

// Touch keys that type into whatever field has the focus, as a physical keyboard would:
// each key posts one key press to the focused widget and never takes the focus itself.
class OnScreenKeyboard final : public QWidget
{
    Q_OBJECT
public:
    enum class Layout {
        Login,   // 0-9, A-Z, "退格", "回车"
        Password // 0-9, A-Z, "<-退格键", "TAB", "回车"
    };
    struct Key
    {
        QString caption;
        int key; // Qt::Key
        int span = 1;
    };

    explicit OnScreenKeyboard(Layout layout, QWidget *parent = nullptr);

    static QList<Key> keys(Layout layout);
    // Posts one key press to QApplication::focusWidget(); letters arrive in lower case, as
    // with Caps Lock off.
    static void press(int key);
};
