#pragma once

#include "order/TicketLine.h"
#include "printing/Printouts.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

// The ticket before the current one, as stored: what the reprint prints.
struct LastTicket
{
    QString number;
    std::vector<TicketLine> lines;
    std::optional<StoredFigures> figures; // none when its header row is missing

    // The number one less than the current one, taken as an integer and written back as digits;
    // empty when the current number is not a number.
    static QString numberBefore(const QString &currentNumber);
    // Its lines in stored order and its header; nothing when it has no lines. Throws DbError.
    static std::optional<LastTicket> read(const QSqlDatabase &db, const QString &currentNumber);
};
