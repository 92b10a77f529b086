#include "app/DataModule.h"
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
        return 0; // another copy is running: end at once, silently
    TillApplication app(argc, argv);
    // Another till on this data file, whatever its user or runtime directory, ends this one just as
    // silently. Held from here to the end of the process; the data module joins it.
    const QString dataFile = QDir(QCoreApplication::applicationDirPath()).filePath(DataModule::fileName());
    if (QFileInfo::exists(dataFile) && SingleInstance::lockDataFile(dataFile) == SingleInstance::Lock::Busy)
        return 0;
    AppStyle::apply(app);
    QtPrompter prompter;
    Prompter::setInstance(&prompter);
    int result = 0;
    {
        Till till(QCoreApplication::applicationDirPath());
        QObject::connect(&till.mainWindow(), &MainWindow::programEndRequested, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        till.show();
        result = app.exec();
    } // the data module closes the local file here
    Prompter::setInstance(nullptr);
    return result;
}
