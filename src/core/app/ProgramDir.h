#pragma once

#include <QByteArray>
#include <QString>

// The program's directory as the path it was started by names it. A symbolic link's directory
// counts, not its target's: a register is a directory holding a link to the installed till, and
// its data lies beside the link.
namespace ProgramDir {

// argv0 as given to main(), made absolute against workingDir; a bare name is looked up in
// searchPath (the PATH value). Empty when it cannot be told.
QString fromInvocation(const QByteArray &argv0, const QString &workingDir, const QByteArray &searchPath);

} // namespace ProgramDir
