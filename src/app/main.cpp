#include "app/SingleInstance.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (!SingleInstance::acquire())
        return 0; // another copy is running: end at once, silently
    QApplication app(argc, argv);
    return 0;
}
