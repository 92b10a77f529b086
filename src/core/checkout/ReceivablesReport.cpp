#include "ReceivablesReport.h"

#include "Checkout.h"
#include "printing/PrinterPort.h"
#include "printing/Printouts.h"
#include "store/SqlDates.h"
#include "store/SqlStatement.h"

namespace ReceivablesReport {

Money total(const QSqlDatabase &db, const QString &cashierCode, const QString &registerCode,
            const QDateTime &from, const QDateTime &to)
{
    // Stored moments are ISO text, so text order is time order and the end is kept to the second.
    SqlStatement q(db, QStringLiteral("select coalesce(sum(应收金额),0) as 应收款 from tl_sales002 "
                                      "where 收银员代码=:收银员代码 and 收银机代码=:收银机代码 "
                                      "and 日期 between :起 and :止"));
    q.bind(QStringLiteral("收银员代码"), cashierCode)
        .bind(QStringLiteral("收银机代码"), registerCode)
        .bind(QStringLiteral("起"), SqlDates::dateTimeText(from))
        .bind(QStringLiteral("止"), SqlDates::dateTimeText(to))
        .exec();
    return q.next() ? Money::fromStored(q.value(0)) : Money();
}

PrintOutcome print(const Request &r, const QSqlDatabase &db, Printer &printer, const PrintTargets &targets)
{
    if (r.printerPort.isEmpty())
        return {PrintOutcome::Result::NoPrinterPort, Checkout::noPortMessage()};
    Money sum;
    try {
        sum = total(db, r.cashierCode, r.registerCode, r.from, r.to);
    } catch (const DbError &) {
        // As with the printer, a report that cannot be made stops without a message.
        return {PrintOutcome::Result::Failed, std::nullopt};
    }
    const QByteArray bytes =
        Printouts::receivablesReport(ReportInput{r.from, r.to, r.registerCode, r.cashierCode, r.shift, sum});
    const bool ok = PrintJobs::printReport(printer, targets, r.noReceipt, r.printerPort, bytes);
    return {ok ? PrintOutcome::Result::Printed : PrintOutcome::Result::Failed, std::nullopt};
}

} // namespace ReceivablesReport
