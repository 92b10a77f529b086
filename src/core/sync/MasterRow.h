#pragma once

#include "MasterTable.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class SqlStatement;

// Carries back-office values into the local store by the local column's rules: texts cut at a
// character boundary to their GBK width, decimals exact through Money, nulls kept. A value the
// local store cannot take throws DbError naming the table and the row's key.
namespace MasterRow {

// The row's values for table.localColumns, read from a select of table.sourceColumns.
QVariantList localValues(const MasterTable &table, const SqlStatement &row);
// One value for a local column; keyText names the row in an error.
QVariant localValue(const QString &table, const QString &column, const QVariant &value, const QString &keyText);
// Width in GBK bytes a master column keeps (0 when open): the column's own, or that of the
// ticket-line column the value is later copied into.
int width(const QString &table, const QString &column);
// Whether a column is a code other rows find the row by; such a value is refused, not cut.
bool isCode(const QString &table, const QString &column);

} // namespace MasterRow
