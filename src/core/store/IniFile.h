#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

// A read-only INI file of GBK text: "[section]" headers, then "key=value" lines. Section and
// key names compare without regard to case, the first occurrence of a key wins, values are
// trimmed, lines starting with ';' are comments. QSettings cannot read GBK, hence this reader.
class IniFile final
{
public:
    // A missing or unreadable file gives an IniFile with no values; exists() tells which.
    static IniFile load(const QString &path);
    static IniFile fromBytes(const QByteArray &gbk);

    bool exists() const { return m_exists; }
    // The value of a key that is present, empty or not; nullopt when the key is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;

private:
    static QString fold(const QString &name) { return name.trimmed().toCaseFolded(); }
    static QString entry(const QString &section, const QString &key);

    bool m_exists = false;
    QHash<QString, QString> m_values; // "section\nkey" (folded) -> value
};
