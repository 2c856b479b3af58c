#pragma once

#include <string>
#include <string_view>

// The program's own files are 8-bit Windows-1252 text; strings inside the
// program are UTF-8. A character that Windows-1252 cannot hold becomes "?".
namespace Cp1252 {

std::string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::string_view cp1252);

}  // namespace Cp1252
