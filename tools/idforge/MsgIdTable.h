#pragma once

#include <span>

// One line of the listing: a message name and its 16-bit identifier.
struct MsgIdRow {
    const char* Name;
    int MsgId;
};

// A block of the listing under its comment line. FirstAppId is the decimal
// value shown beside the first row; later rows follow from their identifiers.
struct MsgIdGroup {
    const char* Comment;
    int FirstAppId;
    std::span<const MsgIdRow> Rows;
};

// The six groups of the CPU1 listing, in file order.
std::span<const MsgIdGroup> MsgIdGroups();
