#include "GbkText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Gbk {

QByteArray encode(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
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
