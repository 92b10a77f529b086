#pragma once

#include "store/Money.h"

#include <QString>
#include <optional>

// The pressed buttons of the options panel turned into what a ticket line needs.
struct OptionSummary
{
    int cupSize = -1;                 // pressed cup button from 0 (large), -1 when none
    QString unit;                     // caption of the pressed cup size
    std::optional<Money> unitPrice;   // empty when the size has no price
    QString ice;
    QString temperature;
    QString iceOrTemperature;
    QString processState;             // "冷加工" or "热加工"
    QString sugar;
    Money additionsPrice;
    Money additionsCost;              // of one drink
    QString additionsNote;            // "/A/B" in button order
    QString instruction;
};
