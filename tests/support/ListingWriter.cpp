/*
 * Renders lists of states as plain text listings in two layouts and writes them to disk. Every
 * line starts with a running count from 1. OneLinePerState gives one line per state, with its
 * value in eight hexadecimal digits. FourLinesPerState spreads the low byte of each value over
 * four lines of two bits each, most significant pair first. Both layouts end each line with a
 * microsecond time built by TimeColumn.
 */
#include "ListingWriter.h"

#include <charconv>
#include <cstdio>
#include <fstream>

namespace {

std::string Number(double Value) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, Value);
    return std::string(buffer, r.ptr);
}

std::string Hex(std::int32_t Value) {
    char buffer[16];
    // The cast prints a negative value as its 32-bit pattern, so 0x80001001 appears as 80001001
    // and not with a minus sign.
    std::snprintf(buffer, sizeof buffer, "%08X", static_cast<std::uint32_t>(Value));
    return buffer;
}

std::string TimeColumn(double Us, const std::string& Delimiter) {
    // With a space delimiter the time needs no leading space. With a comma the leading space keeps
    // the number and unit in one column, as in "1,00001001, 5 us".
    std::string column = Delimiter == " " ? "" : " ";
    column += Number(Us);
    column += " us";
    return column;
}

}  // namespace

std::string ListingWriter::OneLinePerState(const std::vector<State>& States, const std::string& Delimiter,
                                           const std::string& LineEnd) {
    std::string text;
    for (std::size_t i = 0; i < States.size(); ++i)
        text += std::to_string(i + 1) + Delimiter + Hex(States[i].Value) + Delimiter +
                TimeColumn(States[i].DeltaUs, Delimiter) + LineEnd;
    return text;
}

std::string ListingWriter::FourLinesPerState(const std::vector<State>& States, const std::string& Delimiter,
                                             double LineStepUs, const std::string& LineEnd) {
    static const char* const bits[] = {"00", "01", "10", "11"};
    std::string text;
    int line = 0;
    for (const State& s : States) {
        for (int k = 0; k < 4; ++k) {
            // k = 0 takes bits 7-6 and k = 3 takes bits 1-0, so 0x91 gives 10, 01, 00, 01. Bits
            // above the low byte never reach the listing.
            const int pair = (s.Value >> (6 - 2 * k)) & 3;
            text += std::to_string(++line) + Delimiter + bits[pair] + Delimiter + (k == 0 ? "1" : "0") + Delimiter +
                    TimeColumn(k == 0 ? s.DeltaUs : LineStepUs, Delimiter) + LineEnd;
        }
    }
    return text;
}

std::vector<ListingWriter::State> ListingWriter::SampleStates(std::int32_t Count, double StepUs) {
    std::vector<State> states(Count);
    for (std::int32_t k = 0; k < Count; ++k) {
        const std::int32_t id = (k / 2) % 4;
        states[k].Value = (k % 2 == 0) ? 0x1001 + id : static_cast<std::int32_t>(0x80001001u) + id;
        states[k].DeltaUs = k == 0 ? 0 : StepUs;
    }
    return states;
}

bool ListingWriter::WriteFile(const std::filesystem::path& Path, const std::string& Text) {
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out.write(Text.data(), static_cast<std::streamsize>(Text.size()));
    return static_cast<bool>(out.flush());
}
