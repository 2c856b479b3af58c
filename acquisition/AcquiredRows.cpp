#include "acquisition/AcquiredRows.h"

#include "acquisition/AnalyzerWindows.h"
#include "model/Errors.h"
#include "platform/Desktop.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const char* const kDownloading = "Downloading Data...";
constexpr std::int64_t kChunk = 100;  // state indexes per fetch

// How far the reading is: the chunk start's place between the first and the
// last index, in whole percent (halves to even), held to 0 to 100. A single
// state has no place between its ends and counts as 0.
std::int16_t Percent(std::int64_t Start, std::int64_t First, std::int64_t Last) {
    if (Last == First) return 0;
    const double percent =
        std::nearbyint(static_cast<double>(Start - First) / static_cast<double>(Last - First) * 100.0);
    return static_cast<std::int16_t>(std::clamp(percent, 0.0, 100.0));
}

}  // namespace

std::int32_t AcquiredRow::At(std::int64_t Bytes) const {
    const std::int64_t offset = Start + Bytes;
    if (offset < 0 || offset > std::numeric_limits<std::int32_t>::max()) throw OverflowError("Overflow");
    return static_cast<std::int32_t>(offset);
}

void ForEachAcquiredRow(AgtAcquisitionData& Data, const std::string& Labels, Desktop& desktop,
                        AnalyzerWindows& windows, const std::function<void(const AcquiredRow&)>& Visit) {
    windows.UpdateProgress(kDownloading, 0);
    desktop.DoEvents();

    bool first = true;
    const std::int64_t last = Data.LastStateIndex();
    for (std::int64_t s = Data.FirstStateIndex(); s <= last; s += kChunk) {
        const std::int64_t end = std::min<std::int64_t>(s + kChunk - 1, Data.LastStateIndex());
        const AgtRows rows =
            Data.FetchRows(Labels, static_cast<std::int32_t>(s), static_cast<std::int32_t>(end));
        for (std::int32_t row = 0; row < rows.RowCount; ++row) {
            Visit(AcquiredRow{rows, std::int64_t{row} * rows.BytesPerRow, row, first});
            first = false;
        }
        const std::int64_t firstIndex = Data.FirstStateIndex();
        windows.UpdateProgress(kDownloading, Percent(s, firstIndex, Data.LastStateIndex()));
        desktop.DoEvents();
    }
}
