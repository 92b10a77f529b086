/*
 * Keeps one process-wide Prompter pointer, starting at a silent one that answers Ok. The static
 * shortcuts build a Message and pass it to whichever prompter is installed.
 */
#include "Prompter.h"

namespace {
SilentPrompter silent;
Prompter *current = &silent;
} // namespace

Prompter &Prompter::instance()
{
    return *current;
}

void Prompter::setInstance(Prompter *prompter)
{
    // Only the pointer is stored, so an installed prompter must stay alive while installed.
    current = prompter ? prompter : &silent;
}

void Prompter::notice(const QString &text, Icon icon)
{
    show(text, QStringLiteral("提示"), icon);
}

void Prompter::show(const QString &text, const QString &caption, Icon icon)
{
    instance().ask({text, caption, icon, Buttons::Ok});
}

bool Prompter::confirm(const QString &text, const QString &caption)
{
    return instance().ask({text, caption, Icon::Question, Buttons::OkCancel}) == Answer::Ok;
}
