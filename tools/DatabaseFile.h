#pragma once

#include <QString>

// A new register database file with every table, and the demo menu when asked.
namespace DatabaseFile {

// Never touches an existing file; on a failure nothing half-made is left and *why says why.
bool create(const QString &path, bool demo, QString *why);

} // namespace DatabaseFile
