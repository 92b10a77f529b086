#include "app/DataModule.h"
#include "app/ExitCode.h"
#include "app/ProgramDir.h"
#include "app/SingleInstance.h"
#include "app/Till.h"
#include "ui/MainWindow.h"
#include "ui/AppStyle.h"
#include "ui/QtPrompter.h"
#include "ui/TillApplication.h"

#include <QDir>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    if (!SingleInstance::acquire())
        return exitStatus(ExitCode::AnotherTill); // another copy is running: end at once, silently
    // Taken before anything can change the working directory; a register's link counts, not its target.
    QString programDir = ProgramDir::fromInvocation(argc > 0 ? QByteArray(argv[0]) : QByteArray(), QDir::currentPath(),
                                                    qgetenv("PATH"));
    TillApplication app(argc, argv);
    if (programDir.isEmpty())
        programDir = QCoreApplication::applicationDirPath();
    // Another till on this data file, whatever its user or runtime directory, ends this one just as
    // silently. Held from here to the end of the process; the data module joins it.
    const QString dataFile = QDir(programDir).filePath(DataModule::fileName());
    if (QFileInfo::exists(dataFile) && SingleInstance::lockDataFile(dataFile) == SingleInstance::Lock::Busy)
        return exitStatus(ExitCode::AnotherTill);
    AppStyle::apply(app);
    QtPrompter prompter;
    Prompter::setInstance(&prompter);
    int result = 0;
    {
        Till till(programDir);
        QObject::connect(&till.mainWindow(), &MainWindow::programEndRequested, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        till.show();
        result = app.exec();
        if (result == 0)
            result = exitStatus(till.exitCode());
    } // the data module closes the local file here
    Prompter::setInstance(nullptr);
    return result;
}
