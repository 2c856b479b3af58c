#include "ui/main/SettingsPath.h"

#include "platform/IniDocument.h"

#include <charconv>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view UrlStart = "file://";

// Whether a value comes back from the file as it went in.
bool KeptAsItIs(const std::string& Path) {
    IniDocument probe;
    probe.Set("Path", "Path", Path);
    return probe.Get("Path", "Path") == Path;
}

// Bytes copied unchanged into the URL form; '%' is excluded because it starts an escape, so a
// literal '%' becomes %25.
bool Plain(unsigned char c) { return c > ' ' && c < 0x7F && c != '%'; }

}  // namespace

namespace SettingsPath {

std::string ToValue(const std::string& Path) {
    if (!Path.starts_with(UrlStart) && KeptAsItIs(Path)) return Path;
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string value(UrlStart);
    for (const char c : Path) {
        const auto byte = static_cast<unsigned char>(c);
        if (Plain(byte)) {
            value += c;
        } else {
            value += '%';
            value += Hex[byte >> 4];
            value += Hex[byte & 0xF];
        }
    }
    return value;
}

std::string FromValue(const std::string& Value) {
    if (!Value.starts_with(UrlStart)) return Value;
    std::string path;
    for (std::size_t i = UrlStart.size(); i < Value.size(); ++i) {
        if (Value[i] == '%' && i + 2 < Value.size()) {
            const char* digits = Value.data() + i + 1;
            unsigned byte = 0;
            const auto [end, ec] = std::from_chars(digits, digits + 2, byte, 16);
            if (ec == std::errc() && end == digits + 2) {
                path += static_cast<char>(byte);
                i += 2;
                continue;
            }
        }
        path += Value[i];  // no escape: as it stands
    }
    return path;
}

}  // namespace SettingsPath
