#pragma once

#include "store/Prompter.h"

#include <QString>
#include <exception>

// What a back-office exchange ends with: the message to show (empty for none) and how.
struct SyncOutcome
{
    enum class Status { Done, Failed };
    Status status = Status::Done;
    QString message;
    Prompter::Icon icon = Prompter::Icon::None;
    // The engine's own text of a failure, also when nothing is to be shown.
    QString error;

    bool ok() const { return status == Status::Done; }
};

namespace SyncTexts {
// Caption of every box of the exchanges.
QString caption();
// The receive and the update report any failure with this line, then CR LF and the error.
QString receiveFailed();
QString receiveDone();
// The text of a caught failure: the engine's own for a DbError.
QString errorOf(const std::exception &error);
} // namespace SyncTexts
