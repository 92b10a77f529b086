/*
 * Wraps QSqlQuery so that named parameters in any script can be bound by name and every failure
 * throws DbError. The constructor rewrites the text with positional(), prepares it and records
 * where each name occurs. bind() stores a value in every slot of its name, and exec() hands all
 * slots to the query by position. value() maps result column names to indexes on its first read
 * after each exec().
 */
#include "SqlStatement.h"

#include <QSqlError>
#include <QSqlRecord>

DbError::DbError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Prefers the database's own message, then the combined text, then the driver's text, so an empty
// part never hides a non-empty one.
QString errorText(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    if (text.isEmpty())
        text = error.driverText();
    return text;
}

} // namespace

QString SqlStatement::positional(const QString &sql, QStringList *names)
{
    QString out;
    out.reserve(sql.size());
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // Inside a quoted literal or identifier, everything is copied until the same quote
        // character closes it, so a colon there is never taken as a parameter.
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('/') && sql.mid(i, 2) == QStringLiteral("/*")) {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? sql.size() : end + 2;
            out += sql.mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
            continue;
        }
        // A colon starts a parameter only when a name character follows it and no colon comes
        // before it, so a :: cast stays as written. For "where a=:x and b=:x", names becomes [x,
        // x] and the text becomes "where a=? and b=?".
        if (c == QLatin1Char(':') && i + 1 < sql.size() && isNameChar(sql.at(i + 1))
            && (i == 0 || sql.at(i - 1) != QLatin1Char(':'))) {
            qsizetype end = i + 1;
            while (end < sql.size() && isNameChar(sql.at(end)))
                ++end;
            names->append(sql.mid(i + 1, end - i - 1));
            out += QLatin1Char('?');
            i = end - 1;
            continue;
        }
        out += c;
    }
    return out;
}

SqlStatement::SqlStatement(const QSqlDatabase &db, const QString &sql) : m_query(db), m_sql(sql)
{
    m_query.setForwardOnly(true);
    const QString text = positional(sql, &m_names);
    if (!m_query.prepare(text))
        throw DbError(errorText(m_query.lastError()));
    // Slots not yet bound hold null QVariants.
    m_values.resize(m_names.size());
    for (qsizetype i = 0; i < m_names.size(); ++i)
        m_positions[m_names.at(i)].append(i);
}

SqlStatement &SqlStatement::bind(const QString &name, const QVariant &value)
{
    const auto at = m_positions.constFind(name);
    if (at == m_positions.cend())
        throw DbError(QStringLiteral("statement has no parameter :") + name + QStringLiteral(": ") + m_sql);
    // A name used more than once gets the value in every one of its slots.
    for (qsizetype i : *at)
        m_values[i] = value;
    return *this;
}

SqlStatement &SqlStatement::exec()
{
    for (qsizetype i = 0; i < m_values.size(); ++i)
        m_query.bindValue(static_cast<int>(i), m_values.at(i));
    // Clearing the column map makes the next value() call read the columns of the new result.
    m_columns.clear();
    if (!m_query.exec())
        throw DbError(errorText(m_query.lastError()));
    return *this;
}

QVariant SqlStatement::value(const QString &column) const
{
    // The record is built once per result, not once per value read.
    if (m_columns.isEmpty()) {
        const QSqlRecord record = m_query.record();
        for (int i = 0; i < record.count(); ++i)
            m_columns.insert(record.fieldName(i), i);
    }
    const int index = m_columns.value(column, -1);
    if (index < 0)
        throw DbError(QStringLiteral("result has no column ") + column + QStringLiteral(": ") + m_sql);
    return m_query.value(index);
}
