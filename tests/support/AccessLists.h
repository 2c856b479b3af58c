#pragma once

#include <sys/xattr.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

// Access control lists as the system keeps them in "system.posix_acl_*",
// and the extended attributes they are kept in.
namespace AccessLists {

inline constexpr const char* Access = "system.posix_acl_access";
inline constexpr const char* Default = "system.posix_acl_default";

// The tags of the entries.
namespace Tag {
inline constexpr std::uint16_t Owner = 1, User = 2, Group = 4, NamedGroup = 8, Mask = 0x10, Others = 0x20;
}

struct Entry {
    std::uint16_t Tag;
    std::uint16_t Permissions;      // 4 read, 2 write, 1 execute
    std::uint32_t Id = 0xFFFFFFFF;  // of a user or named group entry
};

// The bytes of a list of these entries, in the order the system keeps them.
inline std::string Acl(std::initializer_list<Entry> Entries) {
    std::string bytes;
    const auto add = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    add(2, 4);  // the version
    for (const Entry& e : Entries) {
        add(e.Tag, 2);
        add(e.Permissions, 2);
        add(e.Id, 4);
    }
    return bytes;
}

inline bool SetAttribute(const std::filesystem::path& p, const char* name, const std::string& value) {
    return ::setxattr(p.c_str(), name, value.data(), value.size(), 0) == 0;
}

// An extended attribute's value; "(none)" when the file has none of that name.
inline std::string Attribute(const std::filesystem::path& p, const char* name) {
    char value[1024];
    const ssize_t size = ::getxattr(p.c_str(), name, value, sizeof value);
    return size < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(size));
}

}  // namespace AccessLists
