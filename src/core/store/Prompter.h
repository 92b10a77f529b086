#pragma once

#include <QString>

// Message boxes, as the core asks for them. The screen shows them; tests answer them.
class Prompter
{
public:
    enum class Icon { None, Information, Warning, Question, Critical };
    enum class Buttons { Ok, OkCancel };
    enum class Answer { Ok, Cancel };

    struct Message
    {
        QString text;
        QString caption;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
    };

    virtual ~Prompter() = default;
    virtual Answer ask(const Message &message) = 0;

    // Shortcuts for the common shapes; caption "提示" unless given.
    static void notice(const QString &text, Icon icon = Icon::None);
    static void show(const QString &text, const QString &caption, Icon icon);
    static bool confirm(const QString &text, const QString &caption);

    static Prompter &instance();
    // Installs the process-wide prompter; nullptr restores the silent default.
    static void setInstance(Prompter *prompter);
};

// Answers Ok to everything; stands in until a screen or a test installs its own.
class SilentPrompter final : public Prompter
{
public:
    Answer ask(const Message &) override { return Answer::Ok; }
};
