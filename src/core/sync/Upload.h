#pragma once

#include "SyncOutcome.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

struct UploadOutcome : SyncOutcome
{
    int tickets = 0;        // tickets the back office committed
    bool flagged = false;   // their local rows now read "T" (upload only)
};

// Sends completed tickets of a date range to the back office in one server transaction. The
// upload flags a ticket "T" only once the server has committed it, and only the tickets it sent;
// when the server fails nothing is flagged. The caller applies the online gate (offlineText()).
class Upload final
{
public:
    static QString offlineText();       // "请先进行连接服务器,当前状态没有联网"
    static QString confirmationText();  // asked before a re-upload, OK / Cancel, Cancel default
    static QString reuploadDoneText();  // "数据重新上传完成!"

    // The unsent tickets of [from, to]: no message on success or on a server failure; a failure to
    // read the local tickets carries its text as the message.
    static UploadOutcome upload(const QSqlDatabase &backOffice, const QSqlDatabase &local, const QDate &from,
                                const QDate &to);
    // Every ticket of [from, to] again, flags unchanged; reuploadDoneText() on success.
    static UploadOutcome reupload(const QSqlDatabase &backOffice, const QSqlDatabase &local, const QDate &from,
                                  const QDate &to);
    // After each checkout with real-time upload on: the upload, never throwing; a failure leaves the
    // ticket for the next upload and the sale stands.
    static UploadOutcome afterCheckout(const QSqlDatabase &backOffice, const QSqlDatabase &local,
                                       const QDate &from, const QDate &to);
};
