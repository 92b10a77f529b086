/*
 * Records each prompt and answers it from a script while installed as the prompter.
 */
#include "ScriptedPrompter.h"

#include <QStringList>

ScriptedPrompter::ScriptedPrompter()
{
    Prompter::setInstance(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    Prompter::setInstance(nullptr);
}

Prompter::Answer ScriptedPrompter::ask(const Message &message)
{
    m_messages.append(message);
    // A scripted action runs before the answer is taken, so it acts while the prompt is still
    // open.
    if (!m_actions.isEmpty())
        m_actions.takeFirst()();
    return m_answers.isEmpty() ? Answer::Ok : m_answers.takeFirst();
}

QStringList ScriptedPrompter::texts() const
{
    QStringList list;
    for (const Message &m : m_messages)
        list << m.text;
    return list;
}
