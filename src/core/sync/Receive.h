#pragma once

#include "SyncOutcome.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

// Fills a register with the shop's master data: every master table replaced by the back office's
// rows and the change-log mark set, in one local transaction that keeps all or nothing.
// The caller applies the online gate and asks confirmationText() before calling.
class Receive final
{
public:
    static QString confirmationText();  // "确定要进行初始档案接收!", OK / Cancel, Cancel default
    static QString startedText();       // "基本信息档案开始接收", shown once the transaction is open

    // started is called (with startedText()) after the local transaction has begun, before any read.
    static SyncOutcome run(const QSqlDatabase &backOffice, const QSqlDatabase &local,
                           const std::function<void(const QString &)> &started = {});
};
