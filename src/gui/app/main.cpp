#include "app/SingleInstance.h"
#include "signin/MainWindow.h"
#include "signin/Till.h"
#include "ui/AppStyle.h"
#include "ui/QtPrompter.h"
#include "ui/TillApplication.h"


int main(int argc, char *argv[])
{
    if (!SingleInstance::acquire())
        return 0; // another copy is running: end at once, silently
    TillApplication app(argc, argv);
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
    } // the data module closes the back-office connection here
    Prompter::setInstance(nullptr);
    return result;
}
