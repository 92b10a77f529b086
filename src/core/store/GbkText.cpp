#include "GbkText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Gbk {

namespace {

// The encoder substitutes what it cannot encode, so a character counts as encodable only when
// its bytes decode back to it.
bool encodable(QStringView piece)
{
    QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder.encode(piece);
    if (encoder.hasError())
        return false;
    QStringDecoder decoder("GBK", QStringDecoder::Flag::Stateless);
    const QString back = decoder.decode(bytes);
    return !decoder.hasError() && back == piece;
}

} // namespace

QByteArray encode(const QString &text, bool *ok)
{
    QStringEncoder encoder("GBK");
    QByteArray bytes = encoder.encode(text);
    if (ok)
        *ok = !encoder.hasError() && firstUnencodable(text) < 0;
    return bytes;
}

qsizetype firstUnencodable(const QString &text)
{
    if (encodable(text))
        return -1;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        if (!encodable(QStringView(text).mid(i, len)))
            return i;
        i += len;
    }
    return -1;
}

QString decode(const QByteArray &bytes, bool *ok)
{
    QStringDecoder decoder("GBK", QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    const bool good = !decoder.hasError();
    if (ok)
        *ok = good;
    return good ? text : QString();
}

int width(const QString &text)
{
    return static_cast<int>(encode(text).size());
}

QString truncated(const QString &text, int maxBytes)
{
    if (width(text) <= maxBytes)
        return text;
    QString result;
    int used = 0;
    for (qsizetype i = 0; i < text.size();) {
        // Keep surrogate pairs together: they form one character.
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString piece = text.mid(i, len);
        const int w = width(piece);
        if (used + w > maxBytes)
            break;
        result += piece;
        used += w;
        i += len;
    }
    return result;
}

QString padRight(const QString &text, int fieldWidth)
{
    const int w = width(text);
    return w >= fieldWidth ? text : text + QString(fieldWidth - w, QLatin1Char(' '));
}

QString padLeft(const QString &text, int fieldWidth)
{
    const int w = width(text);
    return w >= fieldWidth ? text : QString(fieldWidth - w, QLatin1Char(' ')) + text;
}

} // namespace Gbk
