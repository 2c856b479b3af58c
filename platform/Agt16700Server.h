#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The logic analyzer's automation server, reduced to the operations the
// program uses. Every operation that fails throws AgtServerError; its text is
// the server's description and is shown to the user as it is.

class AgtServerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One acquisition label: its name and the width of its value within a fetched
// row, in bytes.
class AgtAcquisitionLabel {
public:
    virtual ~AgtAcquisitionLabel() = default;
    virtual std::string Name() = 0;
    virtual int32_t Width() = 0;
};

// The labels of one acquisition, by name or in turn.
class AgtAcquisitionLabels {
public:
    virtual ~AgtAcquisitionLabels() = default;
    // Throws when the acquisition has no label of that name.
    virtual std::shared_ptr<AgtAcquisitionLabel> Item(const std::string& name) = 0;
    virtual std::size_t Count() = 0;
    virtual std::shared_ptr<AgtAcquisitionLabel> At(std::size_t index) = 0;
};

// Rows fetched for a list of labels: one row per state index, each holding the
// labels' values in list order, each value as wide as its label's Width.
struct AgtRows {
    int32_t RowCount = 0;
    int32_t BytesPerRow = 0;
    std::vector<uint8_t> Bytes;
};

// The data of a module's last acquisition.
class AgtAcquisitionData {
public:
    virtual ~AgtAcquisitionData() = default;
    virtual int32_t FirstStateIndex() = 0;
    virtual int32_t LastStateIndex() = 0;
    virtual std::shared_ptr<AgtAcquisitionLabels> Labels() = 0;
    // `labels` is a comma-separated list of label names.
    virtual AgtRows FetchRows(const std::string& labels, int32_t firstIndex, int32_t lastIndex) = 0;
    // The integer `width` bytes wide at byte `offset` of the rows (`kind` is 1).
    virtual int32_t ExtractInteger(const AgtRows& rows, int32_t kind, int32_t width,
                                   int32_t offset) = 0;
    // The time at byte `offset` of the rows, in seconds.
    virtual double ExtractTime(const AgtRows& rows, int32_t offset) = 0;
};

// A module of the instrument.
class AgtInstrumentModule {
public:
    virtual ~AgtInstrumentModule() = default;
    virtual std::string Name() = 0;
    virtual bool IsActive() = 0;
    virtual std::string ModuleType() = 0;  // "Analyzer" for a logic-analyzer module
    virtual std::string Status() = 0;      // "running" exactly while an acquisition runs
    virtual void Run(int32_t mode) = 0;
    virtual void Stop() = 0;
    virtual void Wait(int32_t seconds) = 0;
    virtual std::vector<std::string> StatusMessages() = 0;  // element 0 always exists
};

// A module that acquires: a logic-analyzer module.
class AgtAnalyzerModule : public AgtInstrumentModule {
public:
    // Throws when the module holds no acquisition.
    virtual std::shared_ptr<AgtAcquisitionData> AcquisitionData() = 0;
};

// The instrument, reached by network name or address.
class AgtInstrument {
public:
    virtual ~AgtInstrument() = default;
    virtual void Connect(const std::string& name) = 0;
    virtual void Disconnect() = 0;
    virtual void LoadConfigFile(const std::string& path) = 0;
    virtual std::shared_ptr<AgtAnalyzerModule> GetModule(const std::string& name) = 0;
    virtual std::vector<std::shared_ptr<AgtInstrumentModule>> Modules() = 0;
};
