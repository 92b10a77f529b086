#pragma once

#include "store/Prompter.h"

#include <optional>

// How a printer command ended, and what the screen shows for it.
struct PrintOutcome
{
    enum class Result {
        Printed,
        NoPrinterPort,  // refused with the port message
        NothingToPrint, // no such ticket: nothing printed, nothing shown
        Failed,         // the port or a file could not be written, or the data could not be read
    };
    Result result = Result::Failed;
    std::optional<Prompter::Message> message;
};
