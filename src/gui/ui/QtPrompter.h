#pragma once

#include "store/Prompter.h"

// Message boxes on the screen, above whichever window is active.
class QtPrompter final : public Prompter
{
public:
    Answer ask(const Message &message) override;
};
