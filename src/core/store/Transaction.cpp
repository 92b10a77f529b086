/*
 * Opens a database transaction on construction and rolls it back on destruction unless commit()
 * succeeded. A failed commit is rolled back at once and thrown as DbError.
 */
#include "Transaction.h"

#include "SqlStatement.h"

#include <QSqlError>

Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db))
{
    if (!m_db.transaction())
        throw DbError(m_db.lastError().text());
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_db.commit()) {
        const QString text = m_db.lastError().text();
        m_db.rollback();
        m_open = false;
        throw DbError(text);
    }
    m_open = false;
}
