#include "SampleTicket.h"

#include "printing/PrinterPort.h"
#include "store/SqlStatement.h"
#include "store/TicketNumber.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

const QString kTicket = s("202612120001");

struct Found
{
    int lines;
    int logRows;
    int headers;
    qlonglong counter;
};

Found look(const TestDatabase &db)
{
    const auto n = [&db](const char *sql) { return db.scalar(s(sql)).toInt(); };
    return {n("select count(*) from tl_sales where 流水号='202612120001'"),
            n("select count(*) from tl_lsb002 where 流水号='202612120001'"),
            n("select count(*) from tl_sales002 where 流水号='202612120001'"),
            db.scalar(s("select 流水号 from tl_lsb")).toLongLong()};
}

// Starts the child on the file and lets it kill itself after statement `step` of the commit.
// Returns true when the child ran the whole commit and exited by itself.
bool runChild(const TestDatabase &db, int step)
{
    QProcess child;
    child.setProgram(QCoreApplication::applicationDirPath() + s("/checkout_commit_child"));
    child.setArguments({db.path(), QString::number(step), db.dir()});
    child.start();
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "child did not finish";
        return false;
    }
    if (child.exitStatus() == QProcess::NormalExit) {
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        return true;
    }
    return false;
}

// For every statement of the commit, a process killed right after it leaves a sound file holding
// either the whole ticket or none of it; the next ticket then never takes a number already used.
TEST(SaleAtomicity, KilledAfterAnyStatementLeavesAllOrNothing)
{
    bool sawNone = false;
    bool sawWhole = false;
    bool finished = false;
    for (int step = 1; step <= 40 && !finished; ++step) {
        SCOPED_TRACE(step);
        TestDatabase db(TestDatabase::Content::Empty);
        SampleTicket::addSettings(db.db(), 1);
        db.release();

        finished = runChild(db, step);

        // Opening the file again rolls back whatever journal the killed process left.
        EXPECT_EQ(db.scalar(s("pragma integrity_check")).toString(), s("ok"));
        const Found f = look(db);
        const bool none = f.lines == 0 && f.logRows == 0 && f.headers == 0 && f.counter == 1;
        const bool whole = f.lines == 3 && f.logRows == 1 && f.headers == 1 && f.counter == 2;
        EXPECT_TRUE(none || whole) << "lines " << f.lines << ", log rows " << f.logRows << ", headers "
                                   << f.headers << ", counter " << f.counter;
        EXPECT_FALSE(sawWhole && none) << "a later kill point lost a ticket an earlier one kept";
        sawNone = sawNone || none;
        sawWhole = sawWhole || whole;
        if (finished) {
            EXPECT_TRUE(whole) << "a commit that ran to its end keeps the ticket";
        }

        // The till starts again and sells the next ticket under the number the counter gives.
        const QString next = TicketNumber::stored(SampleTicket::kRegisterDate, f.counter);
        EXPECT_EQ(db.scalar(s("select count(*) from tl_sales002 where 流水号='") + next + s("'")).toInt(), 0);
        EXPECT_EQ(db.scalar(s("select count(*) from tl_sales where 流水号='") + next + s("'")).toInt(), 0);
        const std::vector<TicketLine> lines = SampleTicket::lines(2);
        RecordingPrinter printer;
        PrintTargets targets;
        targets.outputDir = db.dir();
        EXPECT_TRUE(Checkout::commit(SampleTicket::input(lines, next), db.db(), printer, targets).stored());
        EXPECT_EQ(db.scalar(s("select count(*) - count(distinct 流水号) from tl_sales002")).toInt(), 0);
        EXPECT_EQ(db.scalar(s("select count(*) from tl_sales002")).toInt(), whole ? 2 : 1);
    }
    EXPECT_TRUE(finished) << "the child never got to the end of its commit";
    EXPECT_TRUE(sawNone);
    EXPECT_TRUE(sawWhole);
}

} // namespace
