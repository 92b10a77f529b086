#pragma once

#include "SyncOutcome.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

struct UpdateOutcome : SyncOutcome
{
    // "更新时间:" and the start of the run, for the status bar whatever the outcome.
    QString statusText;
    QDateTime startedAt;
    int changes = 0; // change rows read (and copied on success)
};

// Follows the back office's change log from the register's position: each newer change row is
// copied into pos_datas and applied to its local table, all in one local transaction.
// The caller applies the online gate; no confirmation is asked.
class Update final
{
public:
    static UpdateOutcome run(const QSqlDatabase &backOffice, const QSqlDatabase &local);
};
