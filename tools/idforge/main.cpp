// idforge: writes the CPU1 message-ID listing "ZULMsgIDs.h" into the
// current folder. Takes no arguments; prints nothing unless it fails.

#include "MsgIdTable.h"

#include <cstdio>
#include <cstdlib>

int main()
{
    int cmdAppId = 0;
    int cmdMsgId = 0;

    std::FILE* fp = std::fopen("ZULMsgIDs.h", "w");
    if (fp == nullptr) {
        std::fputs("could not open file for writing", stdout);
        return EXIT_FAILURE;
    }

    bool written = true;
    bool firstGroup = true;
    for (const MsgIdGroup& group : MsgIdGroups()) {
        const char* lead = firstGroup ? "" : "\n";
        written &= std::fprintf(fp, "%s%s\n", lead, group.Comment) >= 0;
        firstGroup = false;

        // The decimal column follows the identifier: each row moves it by the
        // step from the previous row's identifier.
        cmdAppId = group.FirstAppId;
        bool firstRow = true;
        for (const MsgIdRow& row : group.Rows) {
            if (!firstRow)
                cmdAppId = cmdAppId - cmdMsgId + row.MsgId;
            written &= std::fprintf(fp, "%s 0x%04X   %d\n", row.Name,
                                   static_cast<unsigned>(row.MsgId), cmdAppId) >= 0;
            cmdMsgId = row.MsgId;
            firstRow = false;
        }
    }

    // Buffered writes fail late: only a clean close means the listing is whole.
    written &= std::ferror(fp) == 0;
    written &= std::fclose(fp) == 0;
    if (!written) {
        std::fputs("could not write file", stdout);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
