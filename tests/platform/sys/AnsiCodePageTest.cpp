#include "platform/sys/AnsiCodePage.h"

#include <gtest/gtest.h>

TEST(AnsiCodePage, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = AnsiToString(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(StringToAnsi(text), all);
}

TEST(AnsiCodePage, KnownCharacters)
{
    struct Case {
        unsigned char byte;
        char16_t ch;
    };
    const Case cases[] = {
        {'A', u'A'},    {0x00, 0x0000}, {0x80, 0x20AC}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x91, 0x2018},
        {0x92, 0x2019}, {0x93, 0x201C}, {0x96, 0x2013}, {0x97, 0x2014}, {0x99, 0x2122}, {0x9F, 0x0178},
        {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}, {0x81, 0x0081}, {0x9D, 0x009D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        const QByteArray byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(AnsiToString(byte), QString(QChar(c.ch)));
        EXPECT_EQ(StringToAnsi(QString(QChar(c.ch))), byte);
    }
}

TEST(AnsiCodePage, UnmappableBecomesQuestionMark)
{
    // Cyrillic, CJK, a Latin-1 C1 control that 1252 uses for a letter, an emoji.
    const QString text = QString::fromUtf8("a\u0416b\u4E2D\u0080c\U0001F600d");
    EXPECT_EQ(StringToAnsi(text), QByteArray("a?b??c?d"));
}

TEST(AnsiCodePage, MixedTextAndEmpty)
{
    EXPECT_EQ(StringToAnsi(QString::fromUtf8("Caf\u00e9 \u20ac5 \u201cok\u201d")),
              QByteArray("Caf\xE9 \x80"
                         "5 \x93ok\x94"));
    EXPECT_EQ(AnsiToString(QByteArray("Caf\xE9 \x80"
                                      "5")),
              QString::fromUtf8("Caf\u00e9 \u20ac5"));
    EXPECT_TRUE(AnsiToString({}).isEmpty());
    EXPECT_TRUE(StringToAnsi({}).isEmpty());
}
