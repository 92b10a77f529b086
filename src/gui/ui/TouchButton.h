#pragma once

#include <QPushButton>

// A large key for the touch screen. It never takes the focus, so the field being edited keeps it;
// a group that marks its chosen key makes it a checked key, shown in red. Its accessible name is its
// caption unless one is set. Other screens' keys may derive from it.
class TouchButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TouchButton(const QString &text = QString(), QWidget *parent = nullptr);
    TouchButton(const QString &objectName, const QString &text, QWidget *parent);

    // A key that stays pressed: checkable, checked while chosen; only the screen changes it.
    bool isDownState() const { return isChecked(); }
    void setDownState(bool down);

protected:
    // A touch never flips the checked state by itself: the screen sets it from its model.
    void nextCheckState() override {}

private:
    void showChecked(bool checked);
};
