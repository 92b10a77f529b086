#pragma once

#include "order/OptionsPanel.h"

#include <QGroupBox>
#include <array>
#include <vector>

class OrderEntry;
class OrderKey;
class QLabel;

// The options panel (GroupBox2): one key per option row, pressed keys red, the gift row below.
class OptionsPanelView final : public QGroupBox
{
    Q_OBJECT
public:
    OptionsPanelView(OrderEntry &entry, QWidget *parent);

    // Captions and visibility after the option lists were loaded.
    void refillLists();
    // Opens over the order area for the chosen product; the gift row only for a new line.
    void open(bool giftRow);
    void close();

signals:
    // Confirm, gift or cancel closed the panel.
    void closed();

private:
    struct Family
    {
        OptionsPanel::Group group;
        std::vector<OrderKey *> keys;
    };

    void build();
    void addFamily(OptionsPanel::Group group, const char *prefix, int count, int top, int rows, QSize size);
    void refreshPressed();
    void touched(OptionsPanel::Group group, int index);
    void finish(bool written);

    OrderEntry &m_entry;
    QLabel *m_title = nullptr;
    std::vector<Family> m_families;
    QWidget *m_giftRow = nullptr;
    std::vector<OrderKey *> m_gifts;
};
