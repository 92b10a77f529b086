/*
 * Drives OptionsPanel through its button groups with one fixed set of option lists, and checks
 * what summarize reports for a product with three cup prices. loadedPanel builds a fresh panel for
 * each test, so every test starts from the panel's defaults. press and isPressed probe the
 * selection rules of each group. resetToDefaults, releaseForNewLine and matchLine cover the three
 * ways a panel is cleared or reloaded from a line. Indices passed to press are zero-based
 * positions in the lists built below.
 */
#include "order/MenuProduct.h"
#include "order/OptionsPanel.h"
#include "order/TicketLine.h"

#include <gtest/gtest.h>

namespace {

using Group = OptionsPanel::Group;

// Converts the UTF-8 source literals so that captions compare equal to the panel's QString values.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// The list order matters to the tests: index 0 of cups, ice and sugars is the default. Addition 1
// (奶盖) also occurs inside addition 3, which lets matchLine press both.
OptionsPanel loadedPanel()
{
    OptionLists lists;
    lists.cups = {s("大杯"), s("中杯"), s("小杯")};
    lists.ice = {s("正常冰"), s("少冰"), s("去冰")};
    lists.temperatures = {s("常温"), s("热饮")};
    lists.sugars = {s("正常糖"), s("半糖")};
    // Each addition carries a sale price and then a cost. The costs 0.3 and 0.6 are given as text
    // so that their sum can be checked as an exact 0.9.
    lists.additions = {{s("珍珠"), Money::fromInt(1), Money::fromText(s("0.3"))},
                       {s("奶盖"), Money::fromInt(3), Money::fromInt(1)},
                       {s("芋圆"), Money::fromInt(2), Money::fromText(s("0.6"))},
                       {s("芝士奶盖"), Money::fromInt(4), Money::fromInt(2)}};
    lists.instructions = {s("打包"), s("堂食")};
    OptionsPanel panel;
    panel.setLists(lists);
    return panel;
}

MenuProduct tea()
{
    MenuProduct p;
    p.code = s("T1");
    // Prices follow the cup list: 12 for cup 0, 10 for cup 1 and 8 for cup 2.
    // CupWithoutPriceGivesNoUnitPrice resets MenuProduct::Large, which the first test shows is the
    // cup priced 12.
    p.price = {Money::fromInt(12), Money::fromInt(10), Money::fromInt(8)};
    return p;
}

const QDate day(2026, 12, 12);

} // namespace

TEST(OptionsPanel, StartsWithFirstCupIceAndSugar)
{
    OptionsPanel panel = loadedPanel();
    const OptionSummary sum = panel.summarize(tea(), day);
    EXPECT_EQ(sum.unit, s("大杯"));
    EXPECT_EQ(sum.unitPrice, Money::fromInt(12));
    EXPECT_EQ(sum.ice, s("正常冰"));
    EXPECT_EQ(sum.temperature, QString());
    // No temperature is pressed, so the process state follows the ice side and reads 冷加工 even
    // though temperature is empty.
    EXPECT_EQ(sum.processState, s("冷加工"));
    EXPECT_EQ(sum.sugar, s("正常糖"));
    EXPECT_EQ(sum.additionsNote, QString());
    EXPECT_EQ(sum.additionsPrice, Money());
    EXPECT_EQ(sum.instruction, QString());
}

TEST(OptionsPanel, IceAndTemperatureShareOneChoice)
{
    OptionsPanel panel = loadedPanel();
    // Ice and Temperature act as one radio group. Pressing temperature 1 releases ice 1, and a
    // later ice press clears the temperature and switches the process state back.
    panel.press(Group::Ice, 1);
    panel.press(Group::Temperature, 1);
    EXPECT_FALSE(panel.isPressed(Group::Ice, 1));
    EXPECT_TRUE(panel.isPressed(Group::Temperature, 1));
    OptionSummary sum = panel.summarize(tea(), day);
    EXPECT_EQ(sum.ice, QString());
    EXPECT_EQ(sum.temperature, s("热饮"));
    EXPECT_EQ(sum.iceOrTemperature, s("热饮"));
    EXPECT_EQ(sum.processState, s("热加工"));

    panel.press(Group::Ice, 2);
    sum = panel.summarize(tea(), day);
    EXPECT_EQ(sum.ice, s("去冰"));
    EXPECT_EQ(sum.temperature, QString());
    EXPECT_EQ(sum.processState, s("冷加工"));
}

TEST(OptionsPanel, RadioButtonsStayPressedTogglesRelease)
{
    OptionsPanel panel = loadedPanel();
    // pressedAfterSecondTouch encodes the kind of group. Cup, ice, temperature and sugar stay
    // pressed when touched again, while additions and instructions toggle off.
    struct Case { Group group; int index; bool pressedAfterSecondTouch; };
    for (const Case &c : {Case{Group::Cup, 1, true}, Case{Group::Ice, 1, true}, Case{Group::Temperature, 0, true},
                          Case{Group::Sugar, 1, true}, Case{Group::Addition, 2, false},
                          Case{Group::Instruction, 1, false}}) {
        panel.press(c.group, c.index);
        EXPECT_TRUE(panel.isPressed(c.group, c.index));
        panel.press(c.group, c.index);
        EXPECT_EQ(panel.isPressed(c.group, c.index), c.pressedAfterSecondTouch) << static_cast<int>(c.group);
    }
    panel.press(Group::Instruction, 0);
    panel.press(Group::Instruction, 1);
    EXPECT_FALSE(panel.isPressed(Group::Instruction, 0)) << "one instruction at most";
    // Cup has three buttons, so index 7 has no row and must leave cup 1, pressed in the loop
    // above, untouched.
    panel.press(Group::Cup, 7);
    EXPECT_TRUE(panel.isPressed(Group::Cup, 1)) << "a button without a row is ignored";
}

TEST(OptionsPanel, AdditionsInButtonOrderWithExactSums)
{
    OptionsPanel panel = loadedPanel();
    // The additions are pressed out of button order, yet the note lists them in button order.
    // Price 2 + 1 = 3 and cost 0.6 + 0.3 = 0.9.
    panel.press(Group::Addition, 2);
    panel.press(Group::Addition, 0);
    const OptionSummary sum = panel.summarize(tea(), day);
    EXPECT_EQ(sum.additionsNote, s("/珍珠/芋圆"));
    EXPECT_EQ(sum.additionsPrice, Money::fromInt(3));
    EXPECT_EQ(sum.additionsCost, Money::fromText(s("0.9")));
    EXPECT_EQ(sum.additionsCost.toShortString(), s("0.9"));
}

TEST(OptionsPanel, ResetAndNewLineRelease)
{
    OptionsPanel panel = loadedPanel();
    panel.press(Group::Cup, 2);
    panel.press(Group::Temperature, 1);
    panel.press(Group::Sugar, 1);
    panel.press(Group::Addition, 0);
    panel.press(Group::Instruction, 0);
    // resetToDefaults puts the single-choice groups back on their first button and clears the
    // temperature. Additions and the instruction survive until releaseForNewLine.
    panel.resetToDefaults();
    EXPECT_TRUE(panel.isPressed(Group::Cup, 0));
    EXPECT_TRUE(panel.isPressed(Group::Ice, 0));
    EXPECT_FALSE(panel.isPressed(Group::Temperature, 1));
    EXPECT_TRUE(panel.isPressed(Group::Sugar, 0));
    EXPECT_TRUE(panel.isPressed(Group::Addition, 0)) << "reset leaves additions";
    EXPECT_TRUE(panel.isPressed(Group::Instruction, 0)) << "reset leaves the instruction";
    panel.releaseForNewLine();
    EXPECT_FALSE(panel.isPressed(Group::Addition, 0));
    EXPECT_FALSE(panel.isPressed(Group::Instruction, 0));
}

TEST(OptionsPanel, CupWithoutPriceGivesNoUnitPrice)
{
    OptionsPanel panel = loadedPanel();
    MenuProduct p = tea();
    // Removing the price of cup 0 makes the default cup unpriced, so unitPrice is empty rather
    // than zero. Pressing cup 1 brings back 10.
    p.price[MenuProduct::Large].reset();
    EXPECT_FALSE(panel.summarize(p, day).unitPrice.has_value());
    panel.press(Group::Cup, 1);
    EXPECT_EQ(panel.summarize(p, day).unitPrice, Money::fromInt(10));
}

TEST(OptionsPanel, MatchingALinePressesByCaptionInsideItsTexts)
{
    OptionsPanel panel = loadedPanel();
    // Instruction 0 is pressed first so that the test can show matchLine releases it for a line
    // without an instruction.
    panel.press(Group::Instruction, 0);
    TicketLine line;
    line.unit = s("中杯");
    line.ice = s("少冰");
    line.temperature = s("热饮");
    line.sugar = s("不匹配");
    // matchLine looks for each caption inside the line's text, so 奶盖 is found within /芝士奶盖 and
    // additions 1 and 3 are both pressed. The sugar text matches no caption.
    line.additionsNote = s("/芝士奶盖");
    panel.matchLine(line);
    EXPECT_TRUE(panel.isPressed(Group::Cup, 1));
    EXPECT_TRUE(panel.isPressed(Group::Temperature, 1)) << "a matching temperature wins over the ice level";
    EXPECT_FALSE(panel.isPressed(Group::Ice, 1));
    EXPECT_TRUE(panel.isPressed(Group::Sugar, 0)) << "no match keeps the group";
    EXPECT_TRUE(panel.isPressed(Group::Addition, 1)) << "奶盖 occurs inside 芝士奶盖";
    EXPECT_TRUE(panel.isPressed(Group::Addition, 3));
    EXPECT_FALSE(panel.isPressed(Group::Addition, 0));
    EXPECT_FALSE(panel.isPressed(Group::Instruction, 0)) << "a line without instruction reopens without one";

    // Both 大杯 and 小杯 occur in this text, and the single-choice cup group ends on the later button,
    // index 2.
    line.unit = s("大杯/小杯");
    panel.matchLine(line);
    EXPECT_TRUE(panel.isPressed(Group::Cup, 2)) << "the last matching button wins";
}
