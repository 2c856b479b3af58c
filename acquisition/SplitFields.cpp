/*
 * Cuts fields as declared. Both ends are trimmed once; then each pass trims the leading blanks of
 * the rest and cuts at the next delimiter.
 */
#include "acquisition/SplitFields.h"

namespace {

std::string_view TrimLeadingBlanks(std::string_view Text) {
    const auto first = Text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : Text.substr(first);
}

}  // namespace

std::string_view TrimBlanks(std::string_view Text) {
    Text = TrimLeadingBlanks(Text);
    const auto last = Text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : Text.substr(0, last + 1);
}

int SplitFields(std::string_view Text, std::string_view Delimiter, std::span<std::string_view> Fields) {
    std::string_view rest = TrimBlanks(Text);
    const int maxFields = static_cast<int>(Fields.size());
    int count = 0;
    while (true) {
        rest = TrimLeadingBlanks(rest);
        const auto at = Delimiter.empty() ? std::string_view::npos : rest.find(Delimiter);
        if (at == std::string_view::npos) {
            Fields[count++] = rest;
            return count;
        }
        Fields[count++] = rest.substr(0, at);
        rest.remove_prefix(at + Delimiter.size());
        // The limit is checked only after a delimiter. With "," and four fields, "a, b,,c" gives
        // "a", "b", "" and "c"; with two fields it gives "a" and "b".
        if (count == maxFields) return count;
    }
}
