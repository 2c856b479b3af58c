// Downloads that nothing in the program calls: the single-state and the
// address layouts of a download, the choice between the layouts by mode,
// and a raw dump of address, data and read/write samples to "output.txt" in
// the current folder.
// Each runs while the module is bound, like DownloadStateData.

#include "acquisition/cAgt16700IF.h"

#include "acquisition/AcquiredRows.h"
#include "model/Module1.h"
#include "model/cTimingData.h"
#include "platform/AtomicFile.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace {

// Byte offsets within a row whose time label is 8 bytes wide.
constexpr std::int64_t kDataOffset = 8;
// 12 is kDataOffset plus the 4-byte data word, so the address word sits right after the data word
// in each row.
constexpr std::int64_t kAddressOffset = 12;
constexpr std::int32_t kWordWidth = 4;

// The top bit as a signed 32-bit value; or-ing it in makes the stored value negative.
constexpr std::int32_t kBit31 = static_cast<std::int32_t>(0x80000000u);

const char* const kRawLabels = "ADDR[0-23],DATA[0-31],R/W";
// Byte widths of the three raw labels, in the order they are requested.
constexpr std::int32_t kRawAddressWidth = 3;
constexpr std::int32_t kRawDataWidth = 4;
constexpr std::int32_t kRawReadWriteWidth = 1;

std::string EightDigits(std::int32_t Number) {
    char text[16];
    // 42 gives 00000042; a number of more than 8 digits is written in full.
    std::snprintf(text, sizeof text, "%08d", static_cast<int>(Number));
    return text;
}

}  // namespace

void cAgt16700IF::DownloadByMode(cTimingData& TimingData, cNotes& Notes, Desktop& desktop,
                                 AnalyzerWindows& windows) {
    // Any mode other than SingleStatePerID, not only MultipleStatesPerID, takes the multi-sample
    // layout.
    if (m_CollectionMode == SingleStatePerID)
        DownloadSingleStateData(TimingData, Notes, desktop, windows);
    else
        DownloadStateData(TimingData, Notes, desktop, windows);
}

// Runs inside DownloadInto, so the trace and the notes are emptied before the first row and
// validated after the last.
void cAgt16700IF::DownloadSingleStateData(cTimingData& TimingData, cNotes& Notes, Desktop& desktop,
                                          AnalyzerWindows& windows) {
    DownloadInto(TimingData, Notes, desktop, [&] {
        const auto data = Required(m_AnalyzerModule->AcquisitionData(), "No acquisition data");
        double t0 = 0;
        ForEachAcquiredRow(*data, m_TimeLabel + "," + m_DataLabel, desktop, windows,
                           [&](const AcquiredRow& row) {
            const double t = data->ExtractTime(row.Rows, row.At(0));
            // Times are offsets from the first row's time multiplied by one million: a row
            // 0.0000025 later than the first is added at 2.5.
            if (row.First) t0 = t;
            // Unlike DownloadStateData, no label width is asked of the server here; the offsets
            // are fixed.
            const std::int32_t value = data->ExtractInteger(row.Rows, 1, kWordWidth, row.At(kDataOffset));
            TimingData.Add(value, (t - t0) * 1000000.0, 0);
        });
    });
}

void cAgt16700IF::DownloadAddressData(cTimingData& TimingData, cNotes& Notes, Desktop& desktop,
                                      AnalyzerWindows& windows) {
    DownloadInto(TimingData, Notes, desktop, [&] {
        const auto data = Required(m_AnalyzerModule->AcquisitionData(), "No acquisition data");
        double t0 = 0;
        ForEachAcquiredRow(*data, m_TimeLabel + "," + m_DataLabel + ",ADDR", desktop, windows,
                           [&](const AcquiredRow& row) {
            const double t = data->ExtractTime(row.Rows, row.At(0));
            if (row.First) t0 = t;
            // Starts from the address word; the data word is only tested, not stored.
            std::int32_t value = data->ExtractInteger(row.Rows, 1, kWordWidth, row.At(kAddressOffset));
            // A data value of 0 marks the address as an exit.
            if (data->ExtractInteger(row.Rows, 1, kWordWidth, row.At(kDataOffset)) == 0) value |= kBit31;
            TimingData.Add(value, (t - t0) * 1000000.0, 0);
        });
    });
}

void cAgt16700IF::DumpRawData(Desktop& desktop, AnalyzerWindows& windows) {
    try {
        AtomicFile file("output.txt");  // in the current folder
        // A failure to open or to commit is turned into an exception so that the catch below shows
        // it the same way as a server failure.
        if (!file.IsOpen()) throw std::runtime_error(file.Error());
        const auto data = Required(m_AnalyzerModule->AcquisitionData(), "No acquisition data");
        ForEachAcquiredRow(*data, kRawLabels, desktop, windows, [&](const AcquiredRow& row) {
            // Offsets are the running sums of the widths: address from byte 0, data from byte 3,
            // read/write from byte 7.
            const std::int32_t address = data->ExtractInteger(row.Rows, 1, kRawAddressWidth, row.At(0));
            const std::int32_t value = data->ExtractInteger(row.Rows, 1, kRawDataWidth, row.At(kRawAddressWidth));
            const std::int32_t readWrite = data->ExtractInteger(
                row.Rows, 1, kRawReadWriteWidth, row.At(kRawAddressWidth + kRawDataWidth));
            file.WriteLine(EightDigits(row.Number) + "  " + Hex8(address) + "  " + Hex8(value) + "  " +
                           std::to_string(readWrite));
        });
        if (!file.Commit()) throw std::runtime_error(file.Error());
    } catch (...) {
        ShowServerError(desktop);
        throw;
    }
}
