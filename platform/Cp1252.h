#pragma once

#include <string>
#include <string_view>

// The program's own files are 8-bit Windows-1252 text; strings inside the
// program are UTF-8. A character that Windows-1252 cannot hold becomes "?".
namespace Cp1252 {

std::string FromUtf8(std::string_view utf8);
// The same appended to Out.
void AppendFromUtf8(std::string& Out, std::string_view utf8);
std::string ToUtf8(std::string_view cp1252);

// Names (sections and keys of INI files, PerfID names) compare without
// regard to case by one rule: the letters Windows-1252 holds (A-Z, and
// A grave to Thorn but for the multiplication sign, S caron, OE, Z caron
// and Y diaeresis) fold to lower case; nothing else changes. EqualNoCase
// compares Windows-1252 bytes, EqualNoCaseUtf8 UTF-8 texts.
bool EqualNoCase(std::string_view cp1252A, std::string_view cp1252B);
// One Windows-1252 byte folded by that rule.
unsigned char FoldByte(unsigned char cp1252);
bool EqualNoCaseUtf8(std::string_view utf8A, std::string_view utf8B);

}  // namespace Cp1252
