/*
 * Keeps the pressed state of the options panel's button groups over the loaded OptionLists and
 * turns it into an OptionSummary for a ticket line. press changes one group at a time,
 * resetToDefaults and releaseForNewLine prepare the panel for the next drink, and matchLine
 * presses the buttons again from an existing line. Ice and temperature share one index, with m_hot
 * telling which group it points into, so pressing one releases the other.
 */
#include "OptionsPanel.h"

#include "MenuProduct.h"
#include "TicketLine.h"

namespace {

// An empty caption would match any text, so it never matches.
bool matches(const QString &text, const QString &caption)
{
    return !caption.isEmpty() && text.contains(caption);
}

} // namespace

OptionsPanel::OptionsPanel() = default;

int OptionsPanel::loaded(Group group) const
{
    switch (group) {
    case Group::Cup: return static_cast<int>(m_lists.cups.size());
    case Group::Ice: return static_cast<int>(m_lists.ice.size());
    case Group::Temperature: return static_cast<int>(m_lists.temperatures.size());
    case Group::Sugar: return static_cast<int>(m_lists.sugars.size());
    case Group::Addition: return static_cast<int>(m_lists.additions.size());
    case Group::Instruction: return static_cast<int>(m_lists.instructions.size());
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

QString OptionsPanel::caption(Group group, int index) const
{
    if (index < 0 || index >= loaded(group))
        return {};
    switch (group) {
    case Group::Cup: return m_lists.cups.at(index);
    case Group::Ice: return m_lists.ice.at(index);
    case Group::Temperature: return m_lists.temperatures.at(index);
    case Group::Sugar: return m_lists.sugars.at(index);
    case Group::Addition: return m_lists.additions.at(static_cast<size_t>(index)).name;
    case Group::Instruction: return m_lists.instructions.at(index);
    }
    return {};
}

bool OptionsPanel::isPressed(Group group, int index) const
{
    switch (group) {
    case Group::Cup: return m_cup == index;
    // Because ice and temperature share m_iceOrTemp, index 2 shows pressed in only one of the two
    // groups, the one m_hot selects.
    case Group::Ice: return !m_hot && m_iceOrTemp == index;
    case Group::Temperature: return m_hot && m_iceOrTemp == index;
    case Group::Sugar: return m_sugar == index;
    case Group::Addition:
        return index >= 0 && index < OptionLists::kAdditions && m_additions.test(static_cast<size_t>(index));
    case Group::Instruction: return m_instruction == index;
    }
    return false;
}

void OptionsPanel::press(Group group, int index)
{
    // A press beyond the loaded captions is ignored, so a blank button changes nothing.
    if (index < 0 || index >= loaded(group))
        return;
    switch (group) {
    case Group::Cup: m_cup = index; break;
    case Group::Ice: m_hot = false; m_iceOrTemp = index; break;
    case Group::Temperature: m_hot = true; m_iceOrTemp = index; break;
    case Group::Sugar: m_sugar = index; break;
    // Additions toggle on their own and pressing the pressed instruction releases it; the other
    // groups simply select.
    case Group::Addition: m_additions.flip(static_cast<size_t>(index)); break;
    case Group::Instruction: m_instruction = m_instruction == index ? -1 : index; break;
    }
}

void OptionsPanel::resetToDefaults()
{
    // A group with no loaded rows keeps its current state.
    if (loaded(Group::Ice) > 0) {
        m_hot = false;
        m_iceOrTemp = 0;
    }
    if (loaded(Group::Sugar) > 0)
        m_sugar = 0;
    if (loaded(Group::Cup) > 0)
        m_cup = 0;
}

void OptionsPanel::releaseForNewLine()
{
    // Cup, ice or temperature and sugar carry over to the next drink; additions and instruction do
    // not.
    m_additions.reset();
    m_instruction = -1;
}

void OptionsPanel::matchLine(const TicketLine &line)
{
    // Single-choice groups: the last matching button wins, no match keeps the group as it was.
    auto last = [this](Group group, const QString &text) {
        int found = -1;
        // Captions are tested as substrings of the line's text, so when two of them occur the
        // later button is chosen.
        for (int i = 0; i < loaded(group); ++i)
            if (matches(text, caption(group, i)))
                found = i;
        return found;
    };
    if (int i = last(Group::Cup, line.unit); i >= 0)
        m_cup = i;
    if (int i = last(Group::Ice, line.ice); i >= 0) {
        m_hot = false;
        m_iceOrTemp = i;
    }
    if (int i = last(Group::Temperature, line.temperature); i >= 0) {
        m_hot = true;
        m_iceOrTemp = i;
    }
    if (int i = last(Group::Sugar, line.sugar); i >= 0)
        m_sugar = i;
    // No instruction is a valid choice, so a line without one must not inherit the last line's.
    m_instruction = last(Group::Instruction, line.instruction);
    // Additions are matched one by one: every caption found in the note is pressed, so "/A/B"
    // presses both A and B.
    m_additions.reset();
    for (int i = 0; i < loaded(Group::Addition); ++i)
        if (matches(line.additionsNote, caption(Group::Addition, i)))
            m_additions.set(static_cast<size_t>(i));
}

OptionSummary OptionsPanel::summarize(const MenuProduct &product, const QDate &registerDate)
{
    OptionSummary s;
    if (m_cup >= 0 && m_cup < loaded(Group::Cup)) {
        s.cupSize = m_cup;
        s.unit = caption(Group::Cup, m_cup);
        s.unitPrice = product.cupPrice(m_cup, registerDate);
    }

    const Group iceOrTemp = m_hot ? Group::Temperature : Group::Ice;
    if (m_iceOrTemp >= 0 && m_iceOrTemp < loaded(iceOrTemp)) {
        // The caption and process state are kept in members, so when the index is out of range the
        // summary reuses the previous values.
        m_iceOrTemperature = caption(iceOrTemp, m_iceOrTemp);
        if (m_hot) {
            s.temperature = m_iceOrTemperature;
            m_processState = QStringLiteral("热加工");
        } else {
            s.ice = m_iceOrTemperature;
            m_processState = QStringLiteral("冷加工");
        }
    }
    s.iceOrTemperature = m_iceOrTemperature;
    s.processState = m_processState;

    for (int i = 0; i < loaded(Group::Addition); ++i) {
        if (!m_additions.test(static_cast<size_t>(i)))
            continue;
        const Addition &a = m_lists.additions.at(static_cast<size_t>(i));
        s.additionsPrice += a.price;
        s.additionsCost += a.cost;
        s.additionsNote += QLatin1Char('/') + a.name;
    }

    // Sugar likewise falls back to the last text found.
    if (m_sugar >= 0 && m_sugar < loaded(Group::Sugar))
        m_sugarText = caption(Group::Sugar, m_sugar);
    s.sugar = m_sugarText;

    if (m_instruction >= 0 && m_instruction < loaded(Group::Instruction))
        s.instruction = caption(Group::Instruction, m_instruction);
    return s;
}
