/*
 * Checks how PrintField turns text and money into printer bytes. Text becomes GBK, with one
 * question mark for each character that GBK cannot hold or that is a control code. left and right
 * pad to a width counted in bytes, and fixed2 writes two decimals right-aligned. A value wider
 * than its field is written whole.
 */
#include "PrintBytes.h"
#include "printing/PrintField.h"

#include <gtest/gtest.h>

namespace {

struct TextCase
{
    const char16_t *text;
    QByteArray bytes;
};

TEST(PrintField, TextIsGbkWithOneQuestionMarkPerUnprintableCharacter)
{
    // A lone high surrogate is no valid character; it becomes a single ?, as does the NUL in the
    // last check.
    const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    const TextCase cases[] = {
        {u"红茶", QByteArray("\xba\xec\xb2\xe8")},
        {u"a😀b", QByteArray("a?b")},                  // outside the BMP, GBK has no code
        {u"a\u0E01b", QByteArray("a?b")},              // Thai letter
        {u"€1", QByteArray("\x80" "1")},               // one byte in code page 936
        {u"a\u001bp\u0007b", QByteArray("a?p?b")},     // ESC and BEL would reach the printer as commands
        {u"x\r\ny", QByteArray("x??y")},               // a line break inside a name would break the columns
        {u"?", QByteArray("?")},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(PrintField::text(QString::fromUtf16(c.text)), c.bytes) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(PrintField::text(lone), QByteArray("a?b"));
    EXPECT_EQ(PrintField::text(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), QByteArray("a?b"));
}

struct FieldCase
{
    const char16_t *text;
    int width;
    QByteArray left;
    QByteArray right;
};

TEST(PrintField, WidthsCountGbkBytesAndNeverCut)
{
    const FieldCase cases[] = {
        {u"茶", 5, QByteArray("\xb2\xe8   "), QByteArray("   \xb2\xe8")},
        {u"茶😀", 5, QByteArray("\xb2\xe8?  "), QByteArray("  \xb2\xe8?")},
        {u"奶茶", 3, QByteArray("\xc4\xcc\xb2\xe8"), QByteArray("\xc4\xcc\xb2\xe8")},
        {u"", 2, QByteArray("  "), QByteArray("  ")},
        {u"X1", 3, QByteArray("X1 "), QByteArray(" X1")},
    };
    for (const FieldCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(PrintField::left(text, c.width), c.left) << text.toStdString();
        EXPECT_EQ(PrintField::right(text, c.width), c.right) << text.toStdString();
    }
}

struct FixedCase
{
    const char *value;
    int width;
    QByteArray bytes;
};

TEST(PrintField, Fixed2IsTwoDecimalsRightAligned)
{
    // The width counts the whole field, sign and point included: " -3.50" is six bytes.
    const FixedCase cases[] = {
        {"1", 5, " 1.00"},
        {"0", 6, "  0.00"},
        {"-3.5", 6, " -3.50"},
        {"0.005", 5, " 0.01"},         // halves away from zero
        {"-0.004", 5, " 0.00"},        // no "-0.00"
        {"123456.785", 6, "123456.79"}, // wider than the field: pushed, not cut
    };
    for (const FixedCase &c : cases)
        EXPECT_EQ(PrintField::fixed2(Money::fromText(QString::fromLatin1(c.value)), c.width), c.bytes) << c.value;
}

} // namespace
