#pragma once

#include "QtPrinters.h"
#include "store/Prompter.h"

#include <QList>
#include <functional>

// Records every message and answers from a script (Ok when the script is empty).
// Installed for the life of the object.
class ScriptedPrompter final : public Prompter
{
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    Answer ask(const Message &message) override;

    void answerNext(Answer answer) { m_answers.append(answer); }
    // Runs inside the next message, before it is answered (to act while a box is "open").
    void onNext(std::function<void()> action) { m_actions.append(std::move(action)); }

    const QList<Message> &messages() const { return m_messages; }
    QStringList texts() const;
    void clear() { m_messages.clear(); }

private:
    QList<Message> m_messages;
    QList<Answer> m_answers;
    QList<std::function<void()>> m_actions;
};
