// Start-up: CPU time and peak memory from process start to the login dialog on screen, side by side
// with a minimal Qt Widgets program that shows one dialog, each in fresh processes on the offscreen
// platform, alternated so both see the same machine.
#include "app/Till.h"
#include "signin/LoginDialog.h"
#include "store/Clock.h"
#include "store/DemoData.h"
#include "store/LocalDatabase.h"
#include "ui/AppStyle.h"
#include "ui/TillApplication.h"

#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Ends the process as soon as the watched dialog has painted once: that is what the cashier sees.
class ExitOnPaint final : public QObject
{
public:
    // On the first paint event the process ends through _Exit(0), skipping destructors and atexit
    // handlers, so the time after first paint stays out of the measure. All other events pass
    // through, because the filter returns false.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            std::_Exit(0);
        return false;
    }
};

int minimal(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("茗岚系统 收银登录"), &dialog));
    ExitOnPaint exit;
    dialog.installEventFilter(&exit);
    dialog.show();
    return app.exec();
}

// The working directory is set before Till is constructed, so the process runs inside the prepared
// directory.
int till(int argc, char **argv, const QString &dir)
{
    TillApplication app(argc, argv);
    AppStyle::apply(app);
    QDir::setCurrent(dir);
    Till till(dir);
    ExitOnPaint exit;
    // The filter is installed only if Till has a login dialog. Without one, nothing ends the
    // process on paint.
    if (till.loginDialog())
        till.loginDialog()->installEventFilter(&exit);
    till.show();
    return app.exec();
}

struct Run
{
    double cpuMs;
    double peakMiB;
};

// Forks and re-executes this same program in the given mode. If execl fails, the child ends with
// status 127.
Run runChild(const char *self, const char *mode, const char *dir)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stderr); // the platform's notices are not the measure
        execl(self, self, mode, dir, static_cast<char *>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 returns the child's own resource usage: CPU time and peak resident size.
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "%s ended with status %d\n", mode, status);
    // User plus system time in milliseconds. For example, 0 s with 250000 µs of user time and 0 s
    // with 50000 µs of system time gives 300 ms.
    const double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
                       + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MiB.
    return {cpu, usage.ru_maxrss / 1024.0};
}

// Sorts a copy and returns the element at size / 2, which is the upper middle when the count is
// even.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // Only child processes receive exactly two arguments with one of these modes as the first.
    if (argc == 3 && std::string(argv[1]) == "--minimal")
        return minimal(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--till")
        return till(argc, argv, QString::fromLocal8Bit(argv[2]));

    // Set before any fork, so every child inherits the offscreen platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir dir;
    {
        QSqlDatabase db = LocalDatabase::create(QDir(dir.path()).filePath(QStringLiteral("tealux.mdb")),
                                                QStringLiteral("bench"));
        DemoData::fill(db, Clock::instance().today());
    }
    LocalDatabase::close(QStringLiteral("bench"));

    // The first argument, if present, sets the number of rounds; otherwise there are 15.
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    std::vector<double> cpuMin, cpuTill, memMin, memTill;
    const QByteArray path = dir.path().toLocal8Bit();
    // Each round starts the minimal program first and then the till, so both see the same machine
    // state.
    for (int i = 0; i < rounds; ++i) {
        const Run a = runChild(argv[0], "--minimal", path.constData());
        const Run b = runChild(argv[0], "--till", path.constData());
        cpuMin.push_back(a.cpuMs);
        memMin.push_back(a.peakMiB);
        cpuTill.push_back(b.cpuMs);
        memTill.push_back(b.peakMiB);
    }
    std::printf("start to the login dialog, median of %d runs each (offscreen)\n", rounds);
    std::printf("%-34s %10s %10s %8s\n", "", "till", "minimal", "ratio");
    std::printf("%-34s %8.1fms %8.1fms %7.2fx\n", "CPU time", median(cpuTill), median(cpuMin),
                median(cpuTill) / median(cpuMin));
    std::printf("%-34s %7.1fMiB %7.1fMiB %7.2fx\n", "peak memory", median(memTill), median(memMin),
                median(memTill) / median(memMin));
    return 0;
}
