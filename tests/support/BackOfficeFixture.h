#pragma once

#include "support/PgServer.h"

#include <QSqlDatabase>
#include <QStringList>
#include <gtest/gtest.h>

// A test against the real back office: its database on the shared PostgreSQL, and connections to
// it that are all closed when the test ends.
class BackOfficeFixture : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (const QString &name : connections)
            QSqlDatabase::removeDatabase(name);
    }
    static PgServer &pg() { return PgServer::instance(); }
    // A new connection to `db` each call, as each run of the till opens its own.
    QSqlDatabase backOffice()
    {
        static int serial = 0;
        connections << QStringLiteral("backoffice_%1").arg(++serial);
        return pg().open(connections.last(), db);
    }

    QString db;
    QStringList connections;
};
