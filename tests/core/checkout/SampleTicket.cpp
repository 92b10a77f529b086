/*
 * Builds the shared sample data: ticket lines with every column filled and money fields that agree
 * with each other, the register's settings row, and a checkout input whose printouts go to files.
 */
#include "SampleTicket.h"

#include "store/Money.h"
#include "store/SqlDates.h"
#include "store/SqlStatement.h"

namespace SampleTicket {

std::vector<TicketLine> lines(int n)
{
    std::vector<TicketLine> out;
    for (int i = 0; i < n; ++i) {
        TicketLine l;
        // Every third line (i = 2, 5, …) is discounted from 12.5 to 10, and quantities alternate
        // 1, 2, 1, ….
        l.status = i % 3 == 2 ? QStringLiteral("优") : QStringLiteral("售");
        // Codes run 0101000, 0101001, …, so each line has its own code.
        l.code = QStringLiteral("01010%1").arg(i, 2, 10, QLatin1Char('0'));
        l.name = QStringLiteral("珍珠奶茶") + QString::number(i);
        l.unit = QStringLiteral("中杯");
        l.unitPrice = Money::fromText(QStringLiteral("12.5"));
        l.quantity = Money::fromInt(1 + i % 2);
        l.preferential = i % 3 == 2 ? Money::fromText(QStringLiteral("10")) : l.unitPrice;
        l.amount = l.preferential.times(l.quantity);
        l.cost = Money::fromText(QStringLiteral("3.5"));
        l.additionsCost = Money::fromText(QStringLiteral("0.5"));
        l.costTotal = (l.cost + l.additionsCost).times(l.quantity);
        l.profit = l.amount - l.costTotal;
        l.categoryCode = QStringLiteral("01");
        l.processNote = QStringLiteral("少糖/去冰");
        l.additionsNote = QStringLiteral("/椰果");
        // The date column holds the register date at 10:i:05, and the time column holds the same
        // clock time on a fixed base date.
        l.date = QDateTime(kRegisterDate, QTime(10, i % 60, 5));
        l.time = QDateTime(QDate(1899, 12, 30), QTime(10, i % 60, 5));
        l.processState = QStringLiteral("冷加工");
        l.sugar = QStringLiteral("少糖");
        l.ice = QStringLiteral("去冰");
        l.instruction = i == 0 ? QStringLiteral("打包") : QString();
        out.push_back(l);
    }
    return out;
}

void addSettings(const QSqlDatabase &db, qint64 counter)
{
    // Writes one settings row for register 099, with the counter as given and both date columns
    // set to the register date.
    SqlStatement(db, QStringLiteral("insert into tl_lsb(收银机代码,流水号,日期,当前日期,实时上传,上传记账) "
                                    "values('099',:流水号,:日期,:日期,'F','F')"))
        .bind(QStringLiteral("流水号"), counter)
        .bind(QStringLiteral("日期"), SqlDates::dateText(kRegisterDate))
        .exec();
}

CheckoutInput input(const std::vector<TicketLine> &ticketLines, const QString &ticketNumber)
{
    // Due is 20.00 and 50 is tendered whatever the lines add up to; with receipts off and no port
    // the printouts go to files, and the cup count is the number of lines.
    return CheckoutInput{
        .lines = ticketLines,
        .dueText = QStringLiteral("20.00"),
        .tenderedText = QStringLiteral("50"),
        .ticketNumber = ticketNumber,
        .registerDate = kRegisterDate,
        .registerCode = QStringLiteral("099"),
        .cashierCode = QStringLiteral("0001"),
        .shift = QStringLiteral("早班"),
        .noReceipt = true,
        .printerPort = QString(),
        .ticketInsert = QString(),
        .shopName = QStringLiteral("茶香小铺"),
        .advert1 = QString(),
        .advert2 = QString(),
        .cupsText = QString::number(ticketLines.size()),
    };
}

} // namespace SampleTicket
