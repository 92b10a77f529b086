#pragma once

// How the till's process ends. A refusal at start-up has its own code, so that the service
// manager restarts the till after a crash but never loops on a refusal a person has to fix.
enum class ExitCode : int {
    Normal = 0,        // the exit key, or the cashier cancelled the login
    AnotherTill = 3,   // a copy already runs here, or another till holds the register's file
    MissingFile = 4,   // no tealux.mdb in the working directory
    FileUnusable = 5,  // the file beside the program cannot be locked, opened or read
    ClockSetBack = 6,  // the computer's date is before the business date, or the settings record is unreadable
    LoginRefused = 7,  // three failed login attempts: a restart would give three more
};

inline int exitStatus(ExitCode code)
{
    return static_cast<int>(code);
}
