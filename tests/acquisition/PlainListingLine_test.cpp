#include "acquisition/PlainListingLine.h"

#include "acquisition/ListingNumber.h"
#include "acquisition/SplitFields.h"
#include "model/Module1.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

// What the general reader makes of a line of a blank-delimited one-line
// listing: its column checks and conversions, or no value when a check fails
// or a conversion would throw.
std::optional<std::pair<std::int32_t, double>> General(std::string_view line) {
    std::array<std::string_view, 5> f;
    if (SplitFields(line, " ", f) < 4) return std::nullopt;
    const auto stamp = ListingNumber::Parse(f[2]);
    if (!ListingNumber::IsNumeric(f[0]) || !IsHexText(f[1]) || f[1].size() > 8 || !stamp || !IsTimeUnit(f[3]))
        return std::nullopt;
    return std::pair{HexToLong(f[1]), ScaleToUs(*stamp, f[3])};
}

TEST(PlainListingLine, ReadsTheCommonShape) {
    const auto line = PlainListingLine::Read("00000002  8000000A  4.500 us");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Value, static_cast<std::int32_t>(0x8000000A));
    EXPECT_EQ(line->TimeInUs, 4.5);
    EXPECT_EQ(line->TimeStamp, "4.500");
    EXPECT_EQ(PlainListingLine::Read(" 7 ff 1,25 ms extra columns")->TimeInUs, 1250);
    EXPECT_EQ(PlainListingLine::Read("7 ff 3 ps")->TimeInUs, 3 / 1000000.0);
}

// Lines the one pass leaves to the general reader: signs, exponents, more
// digits than it reads exactly, tabs, missing or unknown columns.
TEST(PlainListingLine, LeavesEveryOtherShapeToTheGeneralReader) {
    for (const char* line : {"1 ff -2 us", "1 ff 2e3 us", "1 ff 1234567890123456 us", "1 ff 2 us\t", "1\tff 2 us",
                             "1 123456789 2 us", "1 ff 2", "1 ff 2 ", "1 ff 2 min", "x ff 2 us", "1 fg 2 us",
                             "1.5 ff 2 us", "1 ff 2..5 us", "1 ff . us", "1234567890123456 ff 2 us"})
        EXPECT_FALSE(PlainListingLine::Read(line)) << line;
}

// On random lines near the common shape, every line read in one pass reads
// the same as through the columns.
TEST(PlainListingLine, AgreesWithTheGeneralReader) {
    std::mt19937 random(11);
    // Each column mostly from its own kind, now and then from another.
    const std::vector<std::string> kinds[] = {
        {"0", "7", "00000001", "1.5", "-3", "x"},
        {"0", "ff", "8000000A", "DEADBEEF", "123456789", "fg", ""},
        {"4.5", "0,25", "1.", ".5", "-1", "1e3", "999999999999999", "0.000000000000001", "1,2.3", "12345678901234567"},
        {"us", "ms", "s", "ns", "ps", "Us", "min", "\t"},
        {"tail", "us"},
    };
    int read = 0;
    for (int i = 0; i < 100000; ++i) {
        std::string line = random() % 4 == 0 ? " " : "";
        const std::size_t columns = 3 + random() % 3;
        for (std::size_t c = 0; c < columns; ++c) {
            if (c > 0) line.append(1 + random() % 2, ' ');
            const auto& kind = kinds[random() % 8 == 0 ? random() % 5 : c];
            line += kind[random() % kind.size()];
        }
        const auto plain = PlainListingLine::Read(line);
        if (!plain) continue;
        ++read;
        const auto general = General(line);
        ASSERT_TRUE(general) << line;
        EXPECT_EQ(plain->Value, general->first) << line;
        EXPECT_EQ(plain->TimeInUs, general->second) << line;
    }
    EXPECT_GT(read, 1000);
}

}  // namespace
