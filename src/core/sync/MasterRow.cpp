/*
 * Converts each value read from a back-office select into what the local column accepts, according
 * to that column's kind in Schema. Widths come from Schema first and otherwise from kLineWidths,
 * which lists the ticket-line columns the value is later copied into. localValues walks a table's
 * localColumns in order and calls localValue for each one, labelling errors with the row's key, so
 * one bad value aborts the row through DbError.
 */
#include "MasterRow.h"

#include "store/GbkText.h"
#include "store/Money.h"
#include "store/Schema.h"
#include "store/SqlDates.h"
#include "store/SqlStatement.h"

#include <QDateTime>
#include <limits>

namespace MasterRow {

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// code marks a column that is refused rather than truncated when it is too wide.
struct LineWidth
{
    const char *table;
    const char *column;
    int width;
    bool code;
};

// Values that end up in ticket lines must fit the line's columns.
const LineWidth kLineWidths[] = {
    {"tl_012", "编码", 13, true},        {"tl_012", "名称", 50, false},   {"tl_012", "类别代码", 10, true},
    {"tl_001", "类别代码", 10, true},    {"tl_012_1", "编码", 13, true}, {"tl_012_1", "加工状态", 20, false},
    {"tl_109", "加工说明", 50, false},
};

const LineWidth *lineWidth(const QString &table, const QString &column)
{
    for (const LineWidth &w : kLineWidths)
        if (table == s(w.table) && column == s(w.column))
            return &w;
    return nullptr;
}

DbError refused(const QString &table, const QString &keyText, const QString &column, const QString &why)
{
    return DbError(s("本地表 %1 (%2) 的 %3 %4").arg(table, keyText, column, why));
}

QVariant nullOf(Schema::Kind kind)
{
    switch (kind) {
    case Schema::Kind::Text:
    case Schema::Kind::DateTime:
        return QVariant(QMetaType::fromType<QString>());
    default:
        return QVariant(QMetaType::fromType<qlonglong>());
    }
}

} // namespace

int width(const QString &table, const QString &column)
{
    // A positive Schema width wins; a table and column found in neither list give 0, meaning no
    // limit.
    if (const int own = Schema::width(table, column); own > 0)
        return own;
    const LineWidth *w = lineWidth(table, column);
    return w ? w->width : 0;
}

bool isCode(const QString &table, const QString &column)
{
    // The cashier login id counts as a code even though it has no width entry.
    if (table == QStringLiteral("pos_login") && column == QStringLiteral("useid"))
        return true;
    const LineWidth *w = lineWidth(table, column);
    return w && w->code;
}

QVariant localValue(const QString &table, const QString &column, const QVariant &value, const QString &keyText)
{
    // A column the Schema table lacks throws before the value is looked at.
    const Schema::Kind kind = [&] {
        for (const Schema::Column &c : Schema::table(table).columns)
            if (c.name == column)
                return c.kind;
        throw DbError(s("本地表 %1 没有列 %2").arg(table, column));
    }();
    // Nulls stay null but are typed by kind, so a bound null carries the column's type: text and
    // date columns get a null QString, all others a null qlonglong.
    if (value.isNull())
        return nullOf(kind);

    switch (kind) {
    case Schema::Kind::Text: {
        const QString text = value.toString();
        const int w = width(table, column);
        // Widths are counted in GBK bytes, two per Chinese character. Example: a 30-character name
        // in tl_012 名称 is 60 bytes against 50 and is cut, while a 14-byte 编码 against 13 throws.
        if (w <= 0 || Gbk::width(text) <= w)
            return text;
        if (isCode(table, column))
            throw refused(table, keyText, column, s("\"%1\" 超过 %2 字节").arg(text).arg(w));
        return Gbk::truncated(text, w);
    }
    case Schema::Kind::Decimal:
    case Schema::Kind::Number: {
        const auto money = Money::parse(value.toString());
        if (!money)
            throw refused(table, keyText, column, s("\"%1\" 不是有效数值").arg(value.toString()));
        return money->toStored();
    }
    case Schema::Kind::Integer: {
        bool ok = false;
        // The text is trimmed before parsing, and the result must fit 32 bits: "3000000000" is
        // refused.
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            throw refused(table, keyText, column, s("\"%1\" 不是有效整数").arg(value.toString()));
        return n;
    }
    case Schema::Kind::DateTime: {
        QDateTime moment;
        if (value.typeId() == QMetaType::QDateTime)
            moment = value.toDateTime();
        else if (value.typeId() == QMetaType::QDate)
            moment = QDateTime(value.toDate(), QTime(0, 0));
        else
            moment = SqlDates::toDateTime(value);
        if (!moment.isValid())
            throw refused(table, keyText, column, s("\"%1\" 不是有效日期").arg(value.toString()));
        // A whole day is kept as a date, as the rest of the till writes it.
        return moment.time() == QTime(0, 0) ? SqlDates::dateText(moment.date()) : SqlDates::dateTimeText(moment);
    }
    }
    // Reached only by a kind the switch does not name; the value passes unchanged.
    return value;
}

QVariantList localValues(const MasterTable &table, const SqlStatement &row)
{
    const qsizetype keyIndex = table.localColumns.indexOf(table.key);
    // Example: key 编码 with value A001 gives "编码=A001". Values are read by position, so
    // sourceColumns and localColumns must stand in the same order.
    const QString keyText = table.key + QLatin1Char('=') + row.value(static_cast<int>(keyIndex)).toString();
    QVariantList values;
    values.reserve(table.localColumns.size());
    for (qsizetype i = 0; i < table.localColumns.size(); ++i)
        values << localValue(table.local, table.localColumns.at(i), row.value(static_cast<int>(i)), keyText);
    return values;
}

} // namespace MasterRow
