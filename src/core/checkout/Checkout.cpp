/*
 * Validates and stores one sale, then prints it. commit first checks the lines, the printer port,
 * the two amounts and the ticket number's length. It then, in one transaction, reads the counter
 * from the first tl_lsb row, inserts each line into tl_sales, a log row into tl_lsb002 and the
 * header into tl_sales002, and writes the counter back plus one. Steps counts each statement and
 * reports it to the caller's hook. Every refusal comes back as a CheckoutOutcome with a prompter
 * message, and printing runs only after the commit.
 */
#include "Checkout.h"

#include "printing/PrinterPort.h"
#include "printing/Printouts.h"
#include "store/Clock.h"
#include "store/Money.h"
#include "store/SqlDates.h"
#include "store/SqlStatement.h"
#include "store/TicketNumber.h"
#include "store/Transaction.h"

namespace Checkout {

namespace {

QVariant moment(const QDateTime &at)
{
    // An invalid moment binds a null QVariant, so the column receives NULL rather than text.
    return at.isValid() ? QVariant(SqlDates::dateTimeText(at)) : QVariant();
}

CheckoutOutcome outcome(CheckoutOutcome::Result result)
{
    CheckoutOutcome out;
    out.result = result;
    return out;
}

CheckoutOutcome refused(CheckoutOutcome::Result result, const QString &text, Prompter::Icon icon)
{
    CheckoutOutcome out = outcome(result);
    out.message = Prompter::Message{text, QStringLiteral("提示"), icon, Prompter::Buttons::Ok};
    return out;
}

QString notANumber(const QString &text)
{
    return QStringLiteral("'") + text + QStringLiteral("'不是有效的金额");
}

class Steps final
{
public:
    // Only a reference to the hook is kept, so a Steps must not outlive the StepHook it was given;
    // commit keeps both within its own scope.
    explicit Steps(const StepHook &hook) : m_hook(hook) {}
    void done()
    {
        ++m_count;
        if (m_hook)
            m_hook(m_count);
    }

private:
    const StepHook &m_hook;
    int m_count = 0;
};

struct Counter
{
    qint64 rowid = 0;
    qint64 value = 0;
};

Counter readCounter(const QSqlDatabase &db)
{
    // The first row by rowid is the settings record; its rowid is kept so the later update writes
    // back to that same row.
    SqlStatement q(db, QStringLiteral("select rowid,流水号 from tl_lsb order by rowid limit 1"));
    q.exec();
    if (!q.next())
        throw DbError(QStringLiteral("tl_lsb has no settings record"));
    return {q.value(0).toLongLong(), q.value(1).toLongLong()};
}

void insertLines(const QSqlDatabase &db, const CheckoutInput &in, Steps &steps)
{
    // The card and promotion columns are never filled by the till and keep the table's default.
    SqlStatement q(db, QStringLiteral(
        "insert into tl_sales(状态,流水号,编码,名称,单位,单价,数量,合计,进价,进价合计,条形码,优惠,毛利,类别代码,"
        "加工备注,加料备注,日期,时间,收银机代码,收银员代码,加工状态,加料进价,加糖,加温,加冰,加奶味,加工说明) "
        "values(:状态,:流水号,:编码,:名称,:单位,:单价,:数量,:合计,:进价,:进价合计,:条形码,:优惠,:毛利,:类别代码,"
        ":加工备注,:加料备注,:日期,:时间,:收银机代码,:收银员代码,:加工状态,:加料进价,:加糖,:加温,:加冰,:加奶味,:加工说明)"));
    // What every line shares is bound once; a bound value stays for the next exec.
    q.bind(QStringLiteral("流水号"), in.ticketNumber)
        .bind(QStringLiteral("收银机代码"), in.registerCode)
        .bind(QStringLiteral("收银员代码"), in.cashierCode);
    // One exec and one step per line. With two lines the steps run: 1 transaction open, 2 counter
    // read, 3 to 4 lines, 5 log row, 6 header, 7 counter update, 8 commit.
    for (const TicketLine &l : in.lines) {
        q.bind(QStringLiteral("状态"), l.status)
            .bind(QStringLiteral("编码"), l.code)
            .bind(QStringLiteral("名称"), l.name)
            .bind(QStringLiteral("单位"), l.unit)
            .bind(QStringLiteral("单价"), l.unitPrice.toStored())
            .bind(QStringLiteral("数量"), l.quantity.toStored())
            .bind(QStringLiteral("合计"), l.amount.toStored())
            .bind(QStringLiteral("进价"), l.cost.toStored())
            .bind(QStringLiteral("进价合计"), l.costTotal.toStored())
            .bind(QStringLiteral("条形码"), l.barcode)
            .bind(QStringLiteral("优惠"), l.preferential.toStored())
            .bind(QStringLiteral("毛利"), l.profit.toStored())
            .bind(QStringLiteral("类别代码"), l.categoryCode)
            .bind(QStringLiteral("加工备注"), l.processNote)
            .bind(QStringLiteral("加料备注"), l.additionsNote)
            .bind(QStringLiteral("日期"), moment(l.date))
            .bind(QStringLiteral("时间"), moment(l.time))
            .bind(QStringLiteral("加工状态"), l.processState)
            .bind(QStringLiteral("加料进价"), l.additionsCost.toStored())
            .bind(QStringLiteral("加糖"), l.sugar)
            .bind(QStringLiteral("加温"), l.temperature)
            .bind(QStringLiteral("加冰"), l.ice)
            .bind(QStringLiteral("加奶味"), l.milk)
            .bind(QStringLiteral("加工说明"), l.instruction)
            .exec();
        steps.done();
    }
}

std::vector<PrintedLine> printedLines(const std::vector<TicketLine> &lines)
{
    std::vector<PrintedLine> out;
    out.reserve(lines.size());
    for (const TicketLine &l : lines)
        out.push_back({l.name, l.unit, l.quantity, l.amount, l.processNote, l.additionsNote, l.instruction});
    return out;
}

bool print(const CheckoutInput &in, const QDateTime &at, Money due, Money tendered, Printer &printer,
           const PrintTargets &targets)
{
    // Any std::exception from building or sending the printouts becomes false, so a failed print
    // cannot escape after the sale has been committed.
    try {
        const PrintHeading heading{in.shopName, in.advert1, in.advert2,
                                   Printouts::printedNumber(in.ticketNumber, in.ticketInsert), in.registerCode,
                                   in.cashierCode, at};
        const std::vector<PrintedLine> lines = printedLines(in.lines);
        const QByteArray receipt = Printouts::saleReceipt(heading, lines, SaleFigures{in.cupsText, due, tendered});
        const QByteArray ticket = Printouts::saleTicket(heading, lines);
        return PrintJobs::printSale(printer, targets, in.noReceipt, in.printerPort, receipt, ticket);
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

bool numberFits(const QString &storedNumber)
{
    // The size is counted in QChars: a 12-character number fits and a 13-character one does not.
    return storedNumber.size() <= 12;
}

QString numberFullMessage(const QString &storedNumber)
{
    return QStringLiteral("流水号") + storedNumber
         + QStringLiteral("超过12位,今日流水号已用完!本单未保存,请联系管理员。");
}

Prompter::Message noPortMessage()
{
    return {QStringLiteral("请在系统设置中选择有效的打印端口"), QStringLiteral("提示"), Prompter::Icon::None,
            Prompter::Buttons::Ok};
}

CheckoutOutcome commit(const CheckoutInput &in, const QSqlDatabase &db, Printer &printer,
                       const PrintTargets &targets, const StepHook &afterStatement)
{
    using Result = CheckoutOutcome::Result;
    if (in.lines.empty())
        return outcome(Result::NoLines);
    // The port is required only when receipts are printed.
    if (!in.noReceipt && in.printerPort.isEmpty()) {
        CheckoutOutcome out = outcome(Result::NoPrinterPort);
        out.message = noPortMessage();
        return out;
    }

    const std::optional<Money> due = Money::parse(in.dueText);
    if (!due)
        return refused(Result::BadAmount, notANumber(in.dueText), Prompter::Icon::Warning);
    const std::optional<Money> tendered = Money::parse(in.tenderedText);
    // With a due below zero, the tendered amount is not checked against it here. An unparsable
    // tendered text then fails further down as SaveFailed rather than BadAmount; for example, due
    // "-5" with tendered "abc".
    if (*due >= Money()) {
        if (!tendered)
            return refused(Result::BadAmount, notANumber(in.tenderedText), Prompter::Icon::Warning);
        // Due 12.50 with 10 tendered gives -2.50, which is below zero and therefore Underpaid.
        if (*tendered - *due < Money()) {
            CheckoutOutcome out = refused(Result::Underpaid, QStringLiteral("金额不过,请付满金额!"),
                                          Prompter::Icon::None);
            out.focusTendered = true;
            return out;
        }
    }

    const QString saveError = QStringLiteral("对不起，数据保存错误!") + QStringLiteral("\r\n");
    // Below zero due the tendered text is read only for the stored figures.
    if (!tendered)
        return refused(Result::SaveFailed, saveError + notANumber(in.tenderedText), Prompter::Icon::Information);
    if (!numberFits(in.ticketNumber))
        return refused(Result::TicketNumberFull, numberFullMessage(in.ticketNumber),
                       Prompter::Icon::Warning);

    const QDateTime now = Clock::instance().now();
    // Milliseconds are dropped, so the stored date, the stored time and the printed time all carry
    // whole seconds.
    const QDateTime at(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    // Rounding is half away from zero at two places, and the change is rounded from the exact
    // difference. Due 7.333 with 10 tendered stores 10.00 and 2.67, while the due itself is stored
    // unrounded.
    const Money tenderedShown = tendered->roundedTo2HalfAway();
    const Money changeShown = (*tendered - *due).roundedTo2HalfAway();
    qint64 next = 0;
    try {
        Steps steps(afterStatement);
        Transaction tx(db);
        steps.done();
        const Counter counter = readCounter(db);
        steps.done();
        // A counter this high gives numbers that no longer fit the ticket-number columns.
        if (counter.value >= 10000)
            return refused(Result::TicketNumberFull,
                           numberFullMessage(TicketNumber::stored(in.registerDate, counter.value)),
                           Prompter::Icon::Warning);
        insertLines(db, in, steps);
        SqlStatement(db, QStringLiteral("insert into tl_lsb002(日期,流水号,上传标志,班次) "
                                        "values(:日期,:流水号,:上传标志,:班次)"))
            .bind(QStringLiteral("日期"), SqlDates::dateText(at.date()))
            .bind(QStringLiteral("流水号"), in.ticketNumber)
            .bind(QStringLiteral("上传标志"), QStringLiteral("F"))
            .bind(QStringLiteral("班次"), in.shift)
            .exec();
        steps.done();
        SqlStatement(db, QStringLiteral("insert into tl_sales002(流水号,日期,时间,应收金额,已收金额,应找金额,"
                                        "收银员代码,收银机代码,班次) values(:流水号,:日期,:时间,:应收金额,:已收金额,"
                                        ":应找金额,:收银员代码,:收银机代码,:班次)"))
            .bind(QStringLiteral("流水号"), in.ticketNumber)
            .bind(QStringLiteral("日期"), SqlDates::dateTimeText(at))
            // A time of day is kept on the zero date, as the lines keep theirs.
            .bind(QStringLiteral("时间"), SqlDates::dateTimeText(QDateTime(QDate(1899, 12, 30), at.time())))
            .bind(QStringLiteral("应收金额"), due->toStored())
            .bind(QStringLiteral("已收金额"), tenderedShown.toStored())
            .bind(QStringLiteral("应找金额"), changeShown.toStored())
            .bind(QStringLiteral("收银员代码"), in.cashierCode)
            .bind(QStringLiteral("收银机代码"), in.registerCode)
            .bind(QStringLiteral("班次"), in.shift)
            .exec();
        steps.done();
        // The next number comes from the counter read inside this transaction, so the read and the
        // write-back belong to the same unit of work.
        next = counter.value + 1;
        SqlStatement(db, QStringLiteral("update tl_lsb set 流水号=:流水号 where rowid=:rowid"))
            .bind(QStringLiteral("流水号"), next)
            .bind(QStringLiteral("rowid"), counter.rowid)
            .exec();
        steps.done();
        tx.commit();
        // The last step, numbered 6 plus the line count, is reported only after a successful
        // commit.
        steps.done();
    } catch (const DbError &error) {
        // A DbError from any statement or from the commit lands here, and the counter value is not
        // used.
        return refused(Result::SaveFailed, saveError + error.text(), Prompter::Icon::Information);
    }

    CheckoutOutcome out = outcome(Result::Stored);
    out.dueText = in.dueText;
    // The due text is echoed as entered, while tendered and change use the rounded two-decimal
    // forms that were stored.
    out.tenderedText = tenderedShown.toString2();
    out.changeText = changeShown.toString2();
    out.nextTicketNumber = TicketNumber::stored(in.registerDate, next);
    // The printout receives the exact tendered amount, not the rounded one; a failure only sets
    // printFailed and leaves the stored sale untouched.
    out.printFailed = !print(in, at, *due, *tendered, printer, targets);
    return out;
}

} // namespace Checkout
