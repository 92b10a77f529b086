/*
 * Builds a register directory: a new tealux.mdb, a Setup.ini made from the program's resource
 * template, and a symlink named tealux to the installed till. create checks every precondition
 * before writing anything. It then makes the directory, database, Setup.ini and link in that
 * order. On a failure it removes only what this call made, using flags that record what already
 * existed.
 */
#include "RegisterDir.h"

#include "DatabaseFile.h"

#include "store/GbkText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace RegisterDir {

namespace {

const QString kTillName = QStringLiteral("tealux");
const QString kSetupIni = QStringLiteral("Setup.ini");
const QString kDataFile = QStringLiteral("tealux.mdb");

// The template lives in the program as UTF-8 with LF; the till reads GBK, and Windows-style line ends
// keep the file readable in any editor a shop may use.
bool writeSetupIni(const QString &path, QString *why)
{
    QFile source(QStringLiteral(":/register/Setup.ini"));
    if (!source.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("the Setup.ini template is missing from the program");
        return false;
    }
    QString text = QString::fromUtf8(source.readAll());
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    bool ok = false;
    const QByteArray gbk = Gbk::encode(text, &ok);
    if (!ok) {
        *why = QStringLiteral("the Setup.ini template has text GBK cannot hold");
        return false;
    }
    QSaveFile out(path);
    // QSaveFile replaces path only on commit, so a failed open, short write or commit leaves no
    // partial Setup.ini.
    if (!out.open(QIODevice::WriteOnly) || out.write(gbk) != gbk.size() || !out.commit()) {
        *why = path + QStringLiteral(": ") + out.errorString();
        return false;
    }
    // It will hold the back office's password.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

} // namespace

Outcome create(const QString &dir, bool demo, const QString &till)
{
    // Made absolute so that messages and the link's location name a full path even for a relative
    // dir.
    const QDir target(QDir(dir).absolutePath());
    const QString dataFile = target.filePath(kDataFile);
    const QString link = target.filePath(kTillName);
    const QString setupIni = target.filePath(kSetupIni);
    const QFileInfo tillInfo(till);
    if (!tillInfo.isFile())
        return {false, QStringLiteral("the till is not installed at ") + till};
    // A dangling link counts as taken too: exists() follows links, isSymLink() does not.
    if (QFileInfo(dataFile).exists() || QFileInfo(dataFile).isSymLink())
        return {false, dataFile + QStringLiteral(" already exists; it is left untouched")};
    const QFileInfo linkInfo(link);
    // A link already pointing at this till's absolute path is reused: no new link is made, and
    // nothing removes it on failure.
    const bool linkThere = linkInfo.isSymLink() && linkInfo.symLinkTarget() == tillInfo.absoluteFilePath();
    if (!linkThere && (linkInfo.exists() || linkInfo.isSymLink()))
        return {false, link + QStringLiteral(" already exists and is not a link to ") + till};

    // dirThere and setupThere record what existed beforehand, so the cleanup below deletes only
    // what this call created.
    const bool dirThere = target.exists();
    if (!dirThere && !QDir().mkpath(target.path()))
        return {false, QStringLiteral("cannot create the directory ") + target.path()};
    const bool setupThere = QFileInfo::exists(setupIni);
    QString why;
    // DatabaseFile::create removes its own half-made file when it fails.
    bool ok = DatabaseFile::create(dataFile, demo, &why);
    if (ok && !setupThere)
        ok = writeSetupIni(setupIni, &why);
    if (ok && !linkThere && !QFile::link(tillInfo.absoluteFilePath(), link)) {
        why = QStringLiteral("cannot create the link ") + link;
        ok = false;
    }
    if (!ok) {
        // The checks above ensure no tealux.mdb existed before this call, so removing it takes
        // nothing the caller had.
        QFile::remove(dataFile);
        if (!setupThere)
            QFile::remove(setupIni);
        if (!dirThere)
            QDir().rmdir(target.path());
        return {false, why};
    }
    // For example, "/srv/reg1: register created with demo data (its Setup.ini was kept)".
    return {true, target.path() + (demo ? QStringLiteral(": register created with demo data")
                                        : QStringLiteral(": register created"))
                      + (setupThere ? QStringLiteral(" (its Setup.ini was kept)") : QString())};
}

} // namespace RegisterDir
