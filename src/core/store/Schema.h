#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

// The tables of the register's local file, column by column, in stored order.
namespace Schema {

enum class Kind {
    Text,     // character column; width in GBK bytes, 0 when open
    Decimal,  // fixed point, stored as an INTEGER count of ten-thousandths
    Number,   // rate or count, stored like Decimal
    Integer,  // 32-bit whole number
    DateTime, // ISO text: "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss"
};

struct Column
{
    QString name;
    Kind kind;
    int width = 0;
};

struct Table
{
    QString name;
    std::vector<Column> columns;
    std::vector<QStringList> indexes; // each a list of columns looked up together
};

const std::vector<Table> &tables();
const Table &table(const QString &name);
// Width of a text column in GBK bytes (0 when open).
int width(const QString &table, const QString &column);

// The declared SQL type of a column as written into the file.
QString declaredType(const Column &column);
// Creates every table and index in an empty database, in one transaction.
void create(const QSqlDatabase &db);

} // namespace Schema
