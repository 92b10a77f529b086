/*
 * Reads the printing section of Setup.ini. LPT1 through LPT5 go into the map only when they have a
 * device, and the output directory is empty when absent.
 */
#include "SetupIni.h"

#include "store/IniFile.h"

#include <QDir>

QString SetupIni::pathIn(const QString &programDir)
{
    return QDir(programDir).filePath(fileName());
}

SetupIni::Printing SetupIni::printing(const QString &setupIniPath)
{
    const IniFile ini = IniFile::load(setupIniPath);
    const QString section = QStringLiteral("打印设置");
    Printing result;
    // A port with a missing or empty value is left out of the map, so an empty map means no port
    // is configured.
    for (int n = 1; n <= 5; ++n) {
        const QString port = QStringLiteral("LPT%1").arg(n);
        const auto device = ini.value(section, port);
        if (device && !device->isEmpty())
            result.printerPorts.insert(port, *device);
    }
    result.outputDirectory = ini.value(section, QStringLiteral("输出目录")).value_or(QString());
    return result;
}
