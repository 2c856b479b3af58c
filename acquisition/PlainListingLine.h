#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The shape nearly every line of a blank-delimited one-line-per-state listing
// has, read in one pass:
//
//   [blanks] digits blanks hexdigits blanks decimal blanks unit [blank ...]
//
// with at most 15 line-count digits, 1 to 8 hexadecimal digits, a time stamp
// of 1 to 15 digits with at most one "." or "," and no sign or exponent, and
// one of the five time units. For such a line the result is what the column
// checks and conversions of the general reader give; any other line gives
// no value and goes the general way, which also words its messages.
struct PlainListingLine {
    std::int32_t Value;
    double TimeInUs;
    std::string_view TimeStamp;

    static std::optional<PlainListingLine> Read(std::string_view Line);
};
