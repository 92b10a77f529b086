#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One master table as the back office holds it and the register copies it.
struct MasterTable
{
    enum class Family { Replace, Update, Promotion, ClearOnly };

    QString type;        // change-log type code, empty when the change log does not name it
    QString local;       // local table
    QString source;      // back-office table
    QStringList sourceColumns; // back-office columns in select order
    QStringList localColumns;  // local column each fills, same order
    QString key;         // local key column (its back-office column stands at the same place)
    QString order;       // back-office column the receive reads in order of
    Family family = Family::Update;
    QStringList updated; // local columns an update sets (update family)

    QString sourceKey() const { return sourceColumns.value(localColumns.indexOf(key)); }
    // "select <columns> from <source>" (no condition).
    QString selectText() const;
    // "insert into <local>(<columns>) values(:<columns>)".
    QString insertText() const;
};

namespace MasterTables {
// The fifteen tables of the receive, in the order it fills them.
const std::vector<MasterTable> &receiveOrder();
// The table a change-log type code names, or nullptr; codes match exactly ("01", not "1").
const MasterTable *byType(const QString &type);
} // namespace MasterTables
