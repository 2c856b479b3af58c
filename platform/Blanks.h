#pragma once

#include <string_view>

// The white space the program's own files allow around names, values and
// numbers: blanks and tabs.
namespace Blanks {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Text without the blanks and tabs at both ends.
constexpr std::string_view Trim(std::string_view Text) {
    while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
    while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
    return Text;
}

}  // namespace Blanks
