#include "GbkText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Gbk {

namespace {

// Opening a converter by name is costly next to converting a field: one of each per thread, used
// again until it meets an error, which a reset does not clear here, and then opened anew.
QStringEncoder &encoder()
{
    thread_local QStringEncoder gbk("GBK", QStringEncoder::Flag::Stateless);
    if (gbk.hasError())
        gbk = QStringEncoder("GBK", QStringEncoder::Flag::Stateless);
    gbk.resetState();
    return gbk;
}

QStringDecoder &decoder()
{
    thread_local QStringDecoder gbk("GBK", QStringDecoder::Flag::Stateless);
    if (gbk.hasError())
        gbk = QStringDecoder("GBK", QStringDecoder::Flag::Stateless);
    gbk.resetState();
    return gbk;
}

// The encoder substitutes what it cannot encode, so a character counts as encodable only when
// its bytes decode back to it.
bool encodable(QStringView piece)
{
    QStringEncoder &to = encoder();
    const QByteArray bytes = to.encode(piece);
    if (to.hasError())
        return false;
    QStringDecoder &from = decoder();
    const QString back = from.decode(bytes);
    return !from.hasError() && back == piece;
}

} // namespace

QByteArray encode(const QString &text, bool *ok)
{
    QStringEncoder &to = encoder();
    QByteArray bytes = to.encode(text);
    if (ok)
        *ok = !to.hasError() && firstUnencodable(text) < 0;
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
    QStringDecoder &from = decoder();
    QString text = from.decode(bytes);
    const bool good = !from.hasError();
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



} // namespace Gbk
