// The download of an acquisition into the trace: each state is one ID
// assembled from StatesPerID samples, the first of which carries a sync
// value of 1.

#include "acquisition/cAgt16700IF.h"

#include "acquisition/AnalyzerWindows.h"
#include "acquisition/ImportReport.h"
#include "model/Errors.h"
#include "model/Module1.h"
#include "model/cErrorLog.h"
#include "model/cNotes.h"
#include "model/cTimingData.h"
#include "platform/Desktop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

const char* const kDownloading = "Downloading Data...";
constexpr std::int64_t kChunk = 100;  // state indexes per fetch

// A byte offset into fetched rows as the server takes it.
std::int32_t Offset(std::int64_t bytes) {
    if (bytes < 0 || bytes > std::numeric_limits<std::int32_t>::max())
        throw OverflowError("Overflow");
    return static_cast<std::int32_t>(bytes);
}

template <typename T>
std::shared_ptr<T> Required(std::shared_ptr<T> object, const std::string& description) {
    if (!object) throw AgtServerError(description);
    return object;
}

// How far the download is: the chunk start's place between the first and the
// last index, in whole percent (halves to even), held to 0 to 100. A single
// state has no place between its ends and counts as 0.
std::int16_t Percent(std::int64_t Start, std::int64_t First, std::int64_t Last) {
    if (Last == First) return 0;
    const double percent =
        std::nearbyint(static_cast<double>(Start - First) / static_cast<double>(Last - First) * 100.0);
    return static_cast<std::int16_t>(std::clamp(percent, 0.0, 100.0));
}

// The ID being assembled from samples.
struct OpenID {
    bool Open = false;
    std::int32_t Value = 0;
    double TimeInUs = 0;
    std::int64_t Samples = 0;
};

}  // namespace

void cAgt16700IF::DownloadStateData(cTimingData& TimingData, cNotes& Notes, Desktop& desktop,
                                    AnalyzerWindows& windows) {
    bool cleared = false;
    bool refreshing = false;
    try {
        TimingData.Clear();
        Notes.Clear();
        cleared = true;
        cErrorLog ImportLog(desktop);
        ImportLog.Clear();

        const auto data = Required(m_AnalyzerModule->AcquisitionData(), "No acquisition data");
        const auto labels = Required(data->Labels(), "No acquisition labels");
        const auto width = [&](const std::string& name) {
            return Required(labels->Item(name), "Label not found: " + name)->Width();
        };
        const std::int64_t wt = width(m_TimeLabel);
        const std::int64_t wd = width(m_DataLabel);
        const std::int64_t ws = width(m_SyncLabel);
        const std::string fetchList = m_TimeLabel + "," + m_DataLabel + "," + m_SyncLabel;

        windows.UpdateProgress(kDownloading, 0);
        desktop.DoEvents();

        bool firstRow = true;
        double t0 = 0;
        OpenID id;
        const std::int64_t last = data->LastStateIndex();
        for (std::int64_t s = data->FirstStateIndex(); s <= last; s += kChunk) {
            const std::int64_t end = std::min<std::int64_t>(s + kChunk - 1, data->LastStateIndex());
            const AgtRows rows = data->FetchRows(fetchList, static_cast<std::int32_t>(s),
                                                 static_cast<std::int32_t>(end));
            for (std::int64_t row = 0; row < rows.RowCount; ++row) {
                const std::int64_t r = row * rows.BytesPerRow;
                if (firstRow) {
                    t0 = data->ExtractTime(rows, Offset(r));
                    firstRow = false;
                }
                const std::int32_t sync = data->ExtractInteger(rows, 1, static_cast<std::int32_t>(ws),
                                                               Offset(r + wt + wd));
                if (sync == 1) {
                    if (id.Open) {
                        ImportLog.Add(0, ErrorType::Error,
                                      "Bad ID " + std::to_string(id.Samples) + " " +
                                          std::to_string(TimingData.NumberOfStates()));
                    }
                    id = OpenID{true, 0, (data->ExtractTime(rows, Offset(r)) - t0) * 1000000.0, 0};
                }
                // Rows before the first sync row and after a complete ID are not used.
                if (!id.Open) continue;
                id.Value = ShiftLeft(id.Value, m_BitsPerState) |
                           data->ExtractInteger(rows, 1, static_cast<std::int32_t>(wd), Offset(r + wt));
                if (++id.Samples == m_StatesPerID) {
                    TimingData.Add(id.Value, id.TimeInUs, 0);
                    id.Open = false;
                }
            }
            const std::int64_t first = data->FirstStateIndex();
            windows.UpdateProgress(kDownloading, Percent(s, first, data->LastStateIndex()));
            desktop.DoEvents();
        }
        // An ID still open at the end is incomplete and dropped.

        if (ImportLog.ErrorCount() > 0) {
            // The log is on disk before the box that points to it.
            const bool logWritten = ImportReport::WriteLog(ImportLog);
            ImportReport::ShowErrorBox(ImportLog, logWritten, desktop);
        }
        refreshing = true;
        TimingData.Refresh();
    } catch (...) {
        ShowServerError(desktop);
        // What was added before the failure is validated all the same.
        if (cleared && !refreshing) {
            try {
                TimingData.Refresh();
            } catch (...) {
                ShowServerError(desktop);
            }
        }
        throw;
    }
}
