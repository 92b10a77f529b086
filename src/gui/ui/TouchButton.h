#pragma once

#include <QPushButton>

// A large key for the touch screen. It never takes the focus, so the field being edited keeps it;
// a group that marks its chosen key shows it "down" in red. Other screens' keys may derive from it.
class TouchButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TouchButton(const QString &text = QString(), QWidget *parent = nullptr);
    TouchButton(const QString &objectName, const QString &text, QWidget *parent);

    bool isDownState() const { return m_down; }
    void setDownState(bool down);

private:
    bool m_down = false;
};
