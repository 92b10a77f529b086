#pragma once

#include <QMap>
#include <QString>

// Setup.ini beside the executable: the back-office server (see ServerSettings) and section
// "打印设置", which names the device of each printer port and the directory of the output files.
class SetupIni final
{
public:
    struct Printing
    {
        QMap<QString, QString> printerPorts; // "LPT1".."LPT5" -> device path, only those present
        QString outputDirectory;             // 输出目录; empty when not set
    };

    static QString fileName() { return QStringLiteral("Setup.ini"); }
    static QString pathIn(const QString &programDir);
    static Printing printing(const QString &setupIniPath);
};
