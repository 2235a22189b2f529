#include "platform/text/Windows1252.h"
#include "platform/text/Windows1252Case.h"

#include <gtest/gtest.h>

namespace lampstep {
namespace {

TEST(Windows1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::optional<std::string> back = ToWindows1252(FromWindows1252(all));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(Windows1252, MapsTheCodePageCharacters) {
    struct Case {
        const char* bytes;
        const char16_t* unicode;
    };
    const Case cases[] = {
        {"caf\xE9", u"caf\u00E9"},
        {"\x93quoted\x94", u"\u201Cquoted\u201D"},
        {"\x80 \x85 \x96 \x97 \x99", u"\u20AC \u2026 \u2013 \u2014 \u2122"},
        {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromWindows1252(c.bytes), QString::fromUtf16(c.unicode)) << c.bytes;
    }
}

TEST(Windows1252, RefusesCharactersOutsideTheCodePage) {
    EXPECT_FALSE(ToWindows1252(QString::fromUtf16(u"\u0391\u03B2")).has_value());
    EXPECT_FALSE(ToWindows1252(QString::fromUtf16(u"ok \u4E2D")).has_value());
}

// Upper case agrees with Unicode's wherever the code page holds the capital letter (ÿ's is
// Ÿ at 0x9F); letters without one in the code page (ß, µ) stay as they are.
TEST(Windows1252, UpperCaseAgreesWithUnicode) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const QChar upper = QChar(Windows1252ToUnicode(byte)).toUpper();
        const std::optional<std::string> expected = ToWindows1252(QString(upper));
        const char folded = static_cast<char>(Windows1252ToUpper(byte));
        EXPECT_EQ(std::string(1, folded), expected.value_or(std::string(1, static_cast<char>(byte)))) << b;
    }
}

}  // namespace
}  // namespace lampstep
