#pragma once

#include "OptionLists.h"
#include "OptionSummary.h"

#include <QDate>
#include <bitset>

struct MenuProduct;
struct TicketLine;

// The pressed state of the options panel and the option lists behind its buttons.
class OptionsPanel final
{
public:
    enum class Group { Cup, Ice, Temperature, Sugar, Addition, Instruction };

    OptionsPanel();

    const OptionLists &lists() const { return m_lists; }
    void setLists(OptionLists lists) { m_lists = std::move(lists); }
    // Buttons of a group that carry a row of its list.
    int loaded(Group group) const;
    QString caption(Group group, int index) const;

    bool isPressed(Group group, int index) const;
    // A touch on button `index` (from 0): cup, sugar and ice/temperature stay pressed when touched
    // again; additions and the processing instruction toggle. Buttons without a row are ignored.
    void press(Group group, int index);

    // First cup, ice and sugar button pressed, the others of those groups released.
    void resetToDefaults();
    // A new line starts without additions or processing instruction.
    void releaseForNewLine();

    // Presses the buttons whose captions occur in the line's texts (change of a line).
    void matchLine(const TicketLine &line);

    // The summary of the pressed buttons for a product, priced on the register date.
    OptionSummary summarize(const MenuProduct &product, const QDate &registerDate);

private:
    OptionLists m_lists;
    int m_cup = 0;
    bool m_hot = false;     // the shared ice/temperature group holds a temperature
    int m_iceOrTemp = 0;
    int m_sugar = 0;
    std::bitset<OptionLists::kAdditions> m_additions;
    int m_instruction = -1;
    // Items that a group without loaded buttons leaves as they were.
    QString m_sugarText;
    QString m_iceOrTemperature;
    QString m_processState;
};
