#pragma once

#include "platform/Agt16700Server.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class AnalyzerWindows;
class Desktop;

// One row of an acquisition being read.
struct AcquiredRow {
    const AgtRows& Rows;   // the rows of the row's chunk
    std::int64_t Start;    // byte offset of the row within them
    std::int32_t Number;   // from 0 within the chunk
    bool First;            // the first row of the whole acquisition

    // The offset of the byte `Bytes` past the row's start, as the server
    // takes it; one that does not fit is an overflow.
    std::int32_t At(std::int64_t Bytes) const;
};

// Reads the acquisition's rows of the comma-separated `Labels` in chunks of
// at most 100 state indexes, one fetch each, and hands every row in order to
// `Visit`. The status window shows "Downloading Data..." at 0 percent before
// the first chunk and, after each chunk, where the chunk started between the
// first and the last index; window events run after every update.
void ForEachAcquiredRow(AgtAcquisitionData& Data, const std::string& Labels, Desktop& desktop,
                        AnalyzerWindows& windows, const std::function<void(const AcquiredRow&)>& Visit);

// `Object`, or AgtServerError with `Description` when the server gave none.
template <typename T>
std::shared_ptr<T> Required(std::shared_ptr<T> Object, const std::string& Description) {
    if (!Object) throw AgtServerError(Description);
    return Object;
}
