// Commits one three-line ticket to the file given and SIGKILLs itself right after statement N of
// the commit, so that a test can look at what a sudden end leaves behind.
// Usage: checkout_commit_child FILE N OUTPUT_DIR
#include "SampleTicket.h"

#include "printing/PrinterPort.h"
#include "store/LocalDatabase.h"
#include "store/SqlStatement.h"
#include "store/TicketNumber.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("usage: checkout_commit_child FILE N OUTPUT_DIR\n", stderr);
        return 64;
    }
    const int killAt = args.at(2).toInt();
    try {
        const QSqlDatabase db = LocalDatabase::open(args.at(1), QStringLiteral("child"));
        SqlStatement q(db, QStringLiteral("select 流水号 from tl_lsb"));
        q.exec();
        q.next();
        const QString number = TicketNumber::stored(SampleTicket::kRegisterDate, q.value(0).toLongLong());
        const std::vector<TicketLine> lines = SampleTicket::lines(3);
        DevicePrinter printer;
        PrintTargets targets;
        targets.outputDir = args.at(3);
        const CheckoutOutcome out = Checkout::commit(SampleTicket::input(lines, number), db, printer, targets,
                                                     [killAt](int step) {
                                                         if (step == killAt)
                                                             std::raise(SIGKILL);
                                                     });
        return out.stored() && !out.printFailed ? 0 : 2;
    } catch (const DbError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 3;
    }
}
