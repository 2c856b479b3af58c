// The download of an acquisition into the trace: each state is one ID
// assembled from StatesPerID samples, the first of which carries a sync
// value of 1.

#include "acquisition/cAgt16700IF.h"

#include "acquisition/AcquiredRows.h"
#include "acquisition/ImportReport.h"
#include "model/Module1.h"
#include "model/cErrorLog.h"
#include "model/cNotes.h"
#include "model/cTimingData.h"
#include "platform/Desktop.h"

#include <cstdint>

namespace {

// The ID being assembled from samples.
struct OpenID {
    bool Open = false;
    std::int32_t Value = 0;
    double TimeInUs = 0;
    std::int64_t Samples = 0;
};

}  // namespace

void cAgt16700IF::DownloadInto(cTimingData& TimingData, cNotes& Notes, Desktop& desktop,
                               const std::function<void()>& Read) {
    bool cleared = false;
    bool refreshing = false;
    try {
        TimingData.Clear();
        Notes.Clear();
        cleared = true;
        Read();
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

void cAgt16700IF::DownloadStateData(cTimingData& TimingData, cNotes& Notes, Desktop& desktop,
                                    AnalyzerWindows& windows) {
    DownloadInto(TimingData, Notes, desktop, [&] {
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

        double t0 = 0;
        OpenID id;
        ForEachAcquiredRow(*data, m_TimeLabel + "," + m_DataLabel + "," + m_SyncLabel, desktop, windows,
                           [&](const AcquiredRow& row) {
            if (row.First) t0 = data->ExtractTime(row.Rows, row.At(0));
            const std::int32_t sync =
                data->ExtractInteger(row.Rows, 1, static_cast<std::int32_t>(ws), row.At(wt + wd));
            if (sync == 1) {
                if (id.Open) {
                    ImportLog.Add(0, ErrorType::Error,
                                  "Bad ID " + std::to_string(id.Samples) + " " +
                                      std::to_string(TimingData.NumberOfStates()));
                }
                id = OpenID{true, 0, (data->ExtractTime(row.Rows, row.At(0)) - t0) * 1000000.0, 0};
            }
            // Rows before the first sync row and after a complete ID are not used.
            if (!id.Open) return;
            id.Value = ShiftLeft(id.Value, m_BitsPerState) |
                       data->ExtractInteger(row.Rows, 1, static_cast<std::int32_t>(wd), row.At(wt));
            if (++id.Samples == m_StatesPerID) {
                TimingData.Add(id.Value, id.TimeInUs, 0);
                id.Open = false;
            }
        });
        // An ID still open at the end is incomplete and dropped.

        if (ImportLog.ErrorCount() > 0) {
            // The log is on disk before the box that points to it.
            const bool logWritten = ImportReport::WriteLog(ImportLog, desktop);
            ImportReport::ShowErrorBox(ImportLog, logWritten, desktop);
        }
    });
}
