#pragma once

#include <QString>

// A register is a directory: its tealux.mdb, its Setup.ini and a link named tealux to the till, so
// that the till takes the directory for its own and an upgrade of the till reaches every register.
namespace RegisterDir {

struct Outcome
{
    bool ok = false;
    QString message; // what was made, or why nothing was
};

// Creates dir (and its parents) with a new tealux.mdb (demo data when asked), the Setup.ini
// template unless one is there already, and the link to till. Refuses a directory that already
// holds a tealux.mdb or whose "tealux" is something else; on a failure it leaves nothing it made.
Outcome create(const QString &dir, bool demo, const QString &till);

} // namespace RegisterDir
