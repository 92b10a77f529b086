/*
 * Turns a QString into printer bytes. ASCII passes through as is, and each other code point is
 * encoded to GBK on its own. A control character, a lone surrogate, or a code point whose encoding
 * is not one high byte or two bytes becomes a single '?'. left and right pad to a width counted in
 * these bytes and never cut.
 */
#include "PrintField.h"

#include "store/GbkText.h"

namespace PrintField {

namespace {

constexpr char kUnprintable = '?';

bool isControl(char32_t c)
{
    // C0 controls, DEL and the C1 range.
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

} // namespace

QByteArray text(const QString &value)
{
    QByteArray out;
    // At most two bytes come out per UTF-16 unit, so this reserve covers the whole output.
    out.reserve(value.size() * 2);
    for (qsizetype i = 0; i < value.size();) {
        const QChar c = value.at(i);
        if (c.unicode() < 0x80) {
            out.append(isControl(c.unicode()) ? kUnprintable : static_cast<char>(c.unicode()));
            ++i;
            continue;
        }
        // One code point at a time, so a character the encoder drops or expands cannot move a column.
        const bool pair = c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate();
        const qsizetype len = pair ? 2 : 1;
        const QString piece = value.mid(i, len);
        i += len;
        if (!pair && (c.isSurrogate() || isControl(c.unicode()))) {
            out.append(kUnprintable);
            continue;
        }
        const QByteArray bytes = Gbk::encode(piece);
        // Any other result, such as an empty or longer byte sequence, is replaced so that the
        // field width stays as counted.
        const bool encoded = (bytes.size() == 1 && static_cast<unsigned char>(bytes.at(0)) >= 0x80)
                          || bytes.size() == 2;
        out.append(encoded ? bytes : QByteArray(1, kUnprintable));
    }
    return out;
}

QByteArray left(const QString &value, int width)
{
    QByteArray bytes = text(value);
    // "茶" is 2 bytes, so width 6 adds 4 spaces. A longer value is returned whole.
    if (bytes.size() < width)
        bytes.append(QByteArray(width - bytes.size(), ' '));
    return bytes;
}

QByteArray right(const QString &value, int width)
{
    const QByteArray bytes = text(value);
    if (bytes.size() >= width)
        return bytes;
    return QByteArray(width - bytes.size(), ' ').append(bytes);
}

QByteArray fixed2(Money value, int width)
{
    return right(value.toString2(), width);
}

} // namespace PrintField
