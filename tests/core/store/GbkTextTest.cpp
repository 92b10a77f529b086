/*
 * Checks Gbk's width, encoding, truncation and decoding. Width counts encoded bytes, two per
 * Chinese character and one per ASCII character. truncated drops a two-byte character rather than
 * splitting it, decode reports incomplete input through ok, and firstUnencodable gives the index
 * of the first character GBK cannot represent, with encode's ok false in exactly those cases.
 */
#include "store/GbkText.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(Gbk, ChineseCountsTwoBytes)
{
    EXPECT_EQ(Gbk::width(QStringLiteral("abc")), 3);
    EXPECT_EQ(Gbk::width(QStringLiteral("珍珠奶茶")), 8);
    EXPECT_EQ(Gbk::width(QStringLiteral("大杯/少冰")), 9);
    EXPECT_EQ(Gbk::encode(QStringLiteral("茶")), QByteArray("\xb2\xe8"));
}

TEST(Gbk, TruncatesAtACharacterBoundary)
{
    struct Case { const char *text; int bytes; const char *kept; };
    const Case cases[] = {
        {"珍珠奶茶", 8, "珍珠奶茶"}, {"珍珠奶茶", 7, "珍珠奶"}, {"珍珠奶茶", 1, ""},
        {"a珍珠", 4, "a珍"}, {"a珍珠", 5, "a珍珠"}, {"abc", 2, "ab"},
    };
    // A one-byte limit keeps nothing of 珍珠奶茶, and 'a珍珠' at 4 bytes keeps a and 珍 (3 bytes) instead
    // of half of 珠.
    for (const Case &c : cases)
        EXPECT_EQ(Gbk::truncated(QString::fromUtf8(c.text), c.bytes), QString::fromUtf8(c.kept))
            << c.text << " in " << c.bytes;
}

TEST(Gbk, DecodingReportsBadBytes)
{
    bool ok = false;
    EXPECT_EQ(Gbk::decode(QByteArray("\xb2\xe8"), &ok), QStringLiteral("茶"));
    EXPECT_TRUE(ok);
    Gbk::decode(QByteArray("\xb2"), &ok);
    EXPECT_FALSE(ok);
}

TEST(Gbk, ReportsWhatItCannotEncodeInsteadOfDroppingIt)
{
    struct Case { const char *text; qsizetype first; };
    const Case cases[] = {
        {"茗岚一店 Tea 2号", -1},
        {"", -1},
        {"奶茶\xf0\x9f\x98\x80好喝", 2},  // an emoji, a surrogate pair
        {"ab\xe2\x82\xa9", 2},             // the won sign
        {"\xf0\x9f\x8d\xb5\xf0\x9f\x98\x80", 0},
        {"\xe0\xb8\x81x", 0},              // Thai
    };
    // The index counts UTF-16 units, so the emoji after 奶茶 is at 2; the round trip through decode
    // is checked only when encoding succeeded.
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(Gbk::firstUnencodable(text), c.first) << c.text;
        bool ok = false;
        const QByteArray bytes = Gbk::encode(text, &ok);
        EXPECT_EQ(ok, c.first < 0) << c.text;
        if (ok) {
            EXPECT_EQ(Gbk::decode(bytes), text) << c.text;
        }
    }
}

} // namespace
