#pragma once

#include <QByteArray>
#include <QString>

// The one place that converts between Qt text and GBK bytes and measures widths in GBK bytes.
namespace Gbk {

// Characters GBK has no code for are replaced by the encoder; *ok tells whether that happened.
QByteArray encode(const QString &text, bool *ok = nullptr);
// Index of the first character (a surrogate pair counts as one) that GBK cannot encode, or -1.
qsizetype firstUnencodable(const QString &text);
// Invalid byte sequences make the result empty and set *ok to false.
QString decode(const QByteArray &bytes, bool *ok = nullptr);
// Width in GBK bytes: a Chinese character counts 2.
int width(const QString &text);
// The longest prefix whose GBK form fits maxBytes, never splitting a character.
QString truncated(const QString &text, int maxBytes);

} // namespace Gbk
