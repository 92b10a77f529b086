#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

// A failed database operation, carrying the engine's own text.
class DbError final : public std::runtime_error
{
public:
    explicit DbError(const QString &text);
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// The one way to run a statement. Parameters are written ":name" (any script, so ":流水号"
// works) and bound by name; the text is rewritten to positional "?" before preparing, because
// the driver's own parser stops at the first non-ASCII letter. Every failure throws DbError.
class SqlStatement final
{
public:
    SqlStatement(const QSqlDatabase &db, const QString &sql);

    SqlStatement &bind(const QString &name, const QVariant &value);
    // Runs with the values bound so far; may be called again after new binds.
    SqlStatement &exec();
    bool next() { return m_query.next(); }
    // A column the result does not have is an error (DbError), never an empty value.
    QVariant value(const QString &column) const;
    QVariant value(int index) const { return m_query.value(index); }
    QSqlQuery &query() { return m_query; }

    // The rewrite itself: returns the positional text and the name of each "?" in order.
    static QString positional(const QString &sql, QStringList *names);

private:
    QSqlQuery m_query;
    QString m_sql;
    QStringList m_names;
    QVariantList m_values;
    QHash<QString, QList<qsizetype>> m_positions; // each name's places among the "?"
    mutable QHash<QString, int> m_columns;        // result column by name, filled on first read
};
