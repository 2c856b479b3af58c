#pragma once

#include <string>
#include <string_view>

class AtomicFile;
class cTimingData;

// Writes the trace as a one-line-per-state listing, one CR LF line per state:
// the index as at least 8 digits, the Delimiter, two blanks, the value as 8
// hexadecimal digits, the Delimiter, two blanks and the time since the
// previous state with its unit ("0 us" for the first state), e.g.
// "00000002,  00000001,  1.500 ms". Times carry DecimalSeparator.
void WriteListing(const cTimingData& TimingData, std::string_view Delimiter, char DecimalSeparator,
                  AtomicFile& File);

// One such line, without its line end, appended to Out.
void AppendListingLine(std::string& Out, std::int32_t Index, std::int32_t Value, std::string_view Delimiter,
                       const std::string& Time);
