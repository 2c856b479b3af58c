// idforge: writes the CPU1 message-ID listing "ZULMsgIDs.h" into the
// current folder. Takes no arguments; prints nothing unless it fails.

#include "MsgIdTable.h"

#include "platform/AtomicFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Appends one formatted line to the listing.
template <typename... Values>
void Append(std::string& listing, const char* format, Values... values)
{
    char line[256];
    const int n = std::snprintf(line, sizeof line, format, values...);
    if (n > 0)
        listing.append(line, static_cast<std::size_t>(n) < sizeof line ? static_cast<std::size_t>(n) : sizeof line - 1);
}

} // namespace

int main()
{
    int cmdAppId = 0;
    int cmdMsgId = 0;

    std::string listing;
    bool firstGroup = true;
    for (const MsgIdGroup& group : MsgIdGroups()) {
        Append(listing, "%s%s\n", firstGroup ? "" : "\n", group.Comment);
        firstGroup = false;

        // The decimal column follows the identifier: each row moves it by the
        // step from the previous row's identifier.
        cmdAppId = group.FirstAppId;
        bool firstRow = true;
        for (const MsgIdRow& row : group.Rows) {
            if (!firstRow)
                cmdAppId = cmdAppId - cmdMsgId + row.MsgId;
            Append(listing, "%s 0x%04X   %d\n", row.Name, static_cast<unsigned>(row.MsgId), cmdAppId);
            cmdMsgId = row.MsgId;
            firstRow = false;
        }
    }

    // The previous listing stays whole unless the new one is.
    AtomicFile file("ZULMsgIDs.h");
    if (!file.IsOpen()) {
        std::fputs("could not open file for writing", stdout);
        return EXIT_FAILURE;
    }
    file.Write(listing);
    if (!file.Commit()) {
        std::fputs("could not write file", stdout);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
