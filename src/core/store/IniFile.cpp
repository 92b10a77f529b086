/*
 * Parses GBK INI bytes into a hash keyed by the folded section and key, so lookups ignore case and
 * surrounding spaces. load adds only the file check and the read. value returns the text stored
 * for a pair, or nullopt when the pair was never stored.
 */
#include "IniFile.h"

#include "GbkText.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

IniFile IniFile::load(const QString &path)
{
    IniFile ini;
    if (!QFileInfo(path).isFile())
        return ini;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        ini = fromBytes(file.readAll());
    // This is set after the read, so a file that exists but cannot be opened still reports
    // exists() with no values.
    ini.m_exists = true;
    return ini;
}

IniFile IniFile::fromBytes(const QByteArray &gbk)
{
    IniFile ini;
    ini.m_exists = true;
    QString section;
    bool inSection = false;
    // Line by line: no GBK trail byte is CR or LF, and one bad line must not lose the others.
    for (const QByteArray &raw : gbk.split('\n')) {
        bool ok = false;
        const QString line = Gbk::decode(raw, &ok).trimmed();
        if (!ok || line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype end = line.indexOf(u']');
            // A '[' line with no ']' leaves inSection false, so its keys are dropped until the
            // next good header. "[]" gives an empty section name.
            inSection = end > 0;
            if (inSection)
                section = line.mid(1, end - 1);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Keys before any header are skipped, and so are lines that start with '='.
        if (!inSection || eq <= 0)
            continue;
        const QString key = entry(section, line.left(eq));
        if (!ini.m_values.contains(key))
            ini.m_values.insert(key, line.mid(eq + 1).trimmed());
    }
    return ini;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const auto it = m_values.constFind(entry(section, key));
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

QString IniFile::entry(const QString &section, const QString &key)
{
    // The newline joiner cannot occur in a parsed name, because the input is split on it, so two
    // different section/key pairs never share a hash key.
    return fold(section) + u'\n' + fold(key);
}
