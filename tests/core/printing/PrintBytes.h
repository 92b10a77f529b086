#pragma once

#include "store/GbkText.h"

#include <QByteArray>
#include <QString>
#include <ostream>

// Lets failures show byte streams readably: printable ASCII as is, everything else as \xNN.
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    static const char digits[] = "0123456789abcdef";
    *os << '"';
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f && u != '\\') {
            *os << c;
        } else {
            *os << "\\x" << digits[u >> 4] << digits[u & 15];
        }
    }
    *os << '"';
}

// GBK bytes of a text literal written in the test.
inline QByteArray gbk(const char *utf8)
{
    return Gbk::encode(QString::fromUtf8(utf8));
}

inline QByteArray spaces(int count)
{
    return QByteArray(count, ' ');
}
