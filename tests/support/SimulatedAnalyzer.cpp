/*
 * Implements the simulated instrument. SimulatedAnalyzer holds the modules, the call log and the
 * injected failures. Every object it hands out (modules, acquisition data, label lists and labels)
 * sends each call through Record or RecordConnected, so the call is logged, runs OnCall and may
 * throw. A module's status follows a small script of Run, Status polls and Stop. Rows are stored
 * as doubles and are packed into bytes only by FetchRows; ExtractInteger and ExtractTime read
 * those bytes back.
 */
#include "SimulatedAnalyzer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Keeps empty parts: "A,,B" gives "A", "" and "B", and "" gives one empty part. When find returns
// npos, substr(start, npos - start) takes the rest of the text.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

class Label : public AgtAcquisitionLabel {
public:
    Label(SimulatedAnalyzer& owner, SimulatedLabel label)
        : m_Owner(owner), m_Label(std::move(label)) {}
    std::string Name() override {
        m_Owner.RecordConnected("Name", m_Label.Name + ".Name");
        return m_Label.Name;
    }
    int32_t Width() override {
        m_Owner.RecordConnected("Width", m_Label.Name + ".Width");
        return m_Label.Width;
    }

private:
    SimulatedAnalyzer& m_Owner;
    SimulatedLabel m_Label;
};

class Labels : public AgtAcquisitionLabels {
public:
    Labels(SimulatedAnalyzer& owner, std::vector<SimulatedLabel> labels)
        : m_Owner(owner), m_Labels(std::move(labels)) {}
    // Matches names exactly. Each match returns a new Label holding a copy of the label, so later
    // SetLabels calls do not change labels already handed out.
    std::shared_ptr<AgtAcquisitionLabel> Item(const std::string& name) override {
        m_Owner.RecordConnected("Item", "Item " + name);
        for (const auto& label : m_Labels)
            if (label.Name == name) return std::make_shared<Label>(m_Owner, label);
        throw AgtServerError("Label not found: " + name);
    }
    std::size_t Count() override {
        m_Owner.RecordConnected("Count", "Labels.Count");
        return m_Labels.size();
    }
    std::shared_ptr<AgtAcquisitionLabel> At(std::size_t index) override {
        m_Owner.RecordConnected("At", "Labels.At " + std::to_string(index));
        if (index >= m_Labels.size()) throw AgtServerError("Label index out of range");
        return std::make_shared<Label>(m_Owner, m_Labels[index]);
    }

private:
    SimulatedAnalyzer& m_Owner;
    std::vector<SimulatedLabel> m_Labels;
};

// Holds the module through a shared_ptr but reads its labels and rows at every call, so rows added
// after AcquisitionData show up in later reads.
class Data : public AgtAcquisitionData {
public:
    Data(SimulatedAnalyzer& owner, std::shared_ptr<SimulatedModule> module)
        : m_Owner(owner), m_Module(std::move(module)) {}

    int32_t FirstStateIndex() override {
        m_Owner.RecordConnected("FirstStateIndex", "FirstStateIndex");
        return m_Module->FirstIndex;
    }
    int32_t LastStateIndex() override {
        m_Owner.RecordConnected("LastStateIndex", "LastStateIndex");
        // With no rows this gives FirstIndex - 1, one below FirstStateIndex.
        return m_Module->FirstIndex + static_cast<int32_t>(m_Module->Rows().size()) - 1;
    }
    std::shared_ptr<AgtAcquisitionLabels> Labels() override {
        m_Owner.RecordConnected("Labels", "Labels");
        // The leading :: names the class, which the member function Labels hides inside this
        // class.
        return std::make_shared<::Labels>(m_Owner, m_Module->Labels());
    }

    // Packs the requested labels row by row in the order asked, not the module's order. For
    // example, "Time,DATA" with a 4-byte DATA gives 12 bytes per row: 8 for the time, then 4 for
    // the data. Indices are absolute, from FirstIndex to FirstIndex + rows - 1. An unknown name,
    // or a span that is reversed or out of range, throws before any row is packed.
    AgtRows FetchRows(const std::string& labels, int32_t firstIndex, int32_t lastIndex) override {
        m_Owner.RecordConnected("FetchRows", "FetchRows " + labels + " " + std::to_string(firstIndex) +
                                        " " + std::to_string(lastIndex));
        const auto& all = m_Module->Labels();
        std::vector<std::size_t> columns;
        AgtRows rows;
        for (const auto& name : SplitCommas(labels)) {
            const auto it = std::find_if(all.begin(), all.end(),
                                         [&](const SimulatedLabel& l) { return l.Name == name; });
            if (it == all.end()) throw AgtServerError("Label not found: " + name);
            columns.push_back(static_cast<std::size_t>(it - all.begin()));
            rows.BytesPerRow += it->Width;
        }
        // These are 64-bit so that first + size - 1 and index - first cannot overflow 32 bits.
        const int64_t first = m_Module->FirstIndex;
        const int64_t last = first + static_cast<int64_t>(m_Module->Rows().size()) - 1;
        if (firstIndex < first || lastIndex > last || firstIndex > lastIndex)
            throw AgtServerError("State index out of range");
        for (int64_t index = firstIndex; index <= lastIndex; ++index) {
            const auto& values = m_Module->Rows()[static_cast<std::size_t>(index - first)];
            for (const std::size_t column : columns) Append(rows.Bytes, all[column], values.at(column));
            ++rows.RowCount;
        }
        return rows;
    }

    // Reads width bytes from offset, most significant first. For example, bytes 01 02 with width 2
    // give 258, while a 4-byte value with its top bit set comes back negative through the cast.
    // kind only appears in the log.
    int32_t ExtractInteger(const AgtRows& rows, int32_t kind, int32_t width,
                           int32_t offset) override {
        m_Owner.RecordConnected("ExtractInteger", "ExtractInteger " + std::to_string(kind) + " " +
                                             std::to_string(width) + " " + std::to_string(offset));
        if (width < 1 || width > 4) throw AgtServerError("Invalid width");
        CheckRange(rows, offset, width);
        uint32_t value = 0;
        for (int32_t i = 0; i < width; ++i)
            value = (value << 8) | rows.Bytes[static_cast<std::size_t>(offset + i)];
        return static_cast<int32_t>(value);
    }

    // Copies the 8 bytes in the machine's own byte order, the same order Append wrote them in.
    double ExtractTime(const AgtRows& rows, int32_t offset) override {
        m_Owner.RecordConnected("ExtractTime", "ExtractTime " + std::to_string(offset));
        CheckRange(rows, offset, 8);
        double seconds = 0;
        std::memcpy(&seconds, rows.Bytes.data() + offset, sizeof seconds);
        return seconds;
    }

private:
    // A time value is stored as its raw double bytes. Any other value is truncated toward zero to
    // 64 bits and written in Width bytes, most significant first. Bytes above the eighth are zero,
    // and a narrow label keeps only the low bytes: 300 in a 1-byte label gives 0x2C, and -1 in 2
    // bytes gives FF FF.
    static void Append(std::vector<uint8_t>& bytes, const SimulatedLabel& label, double value) {
        if (label.IsTime) {
            uint8_t raw[8];
            std::memcpy(raw, &value, sizeof raw);
            bytes.insert(bytes.end(), raw, raw + 8);
            return;
        }
        const auto bits = static_cast<uint64_t>(static_cast<int64_t>(value));
        for (int32_t i = label.Width - 1; i >= 0; --i)
            bytes.push_back(static_cast<uint8_t>(i < 8 ? bits >> (8 * i) : 0));
    }

    // The negative check comes first, and the sum is then taken in size_t, so offset + width
    // cannot wrap.
    static void CheckRange(const AgtRows& rows, int32_t offset, int32_t width) {
        if (offset < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(width) >
                              rows.Bytes.size())
            throw AgtServerError("Offset out of range");
    }

    SimulatedAnalyzer& m_Owner;
    std::shared_ptr<SimulatedModule> m_Module;
};

}  // namespace

// --- SimulatedModule ----------------------------------------------------

SimulatedModule::SimulatedModule(SimulatedAnalyzer& owner, std::string name, std::string type,
                                 bool active)
    : m_Owner(owner), m_Name(std::move(name)), m_Type(std::move(type)), m_Active(active) {}

// Time labels are forced to 8 bytes whatever width was given. Old rows are dropped because they
// were laid out for the old labels. An acquisition counts as present even before any row is added.
void SimulatedModule::SetLabels(std::vector<SimulatedLabel> labels) {
    for (auto& label : labels)
        if (label.IsTime) label.Width = 8;
    m_Labels = std::move(labels);
    m_Rows.clear();
    m_HasAcquisition = true;
}

// Short rows are padded with zeros and long rows are cut to the current label count.
void SimulatedModule::AddRow(std::vector<double> values) {
    values.resize(m_Labels.size());
    m_Rows.push_back(std::move(values));
    m_HasAcquisition = true;
}

void SimulatedModule::ClearAcquisition() {
    m_Labels.clear();
    m_Rows.clear();
    m_HasAcquisition = false;
}

// Logs "<module>.<op> <args>" and needs a connection. The failure key is op alone, so
// FailOn("Status", ...) affects the Status of every module.
void SimulatedModule::Call(const std::string& op, const std::string& args) {
    m_Owner.RecordConnected(op, m_Name + "." + op + (args.empty() ? "" : " " + args));
}

std::string SimulatedModule::Name() {
    Call("Name");
    return m_Name;
}

bool SimulatedModule::IsActive() {
    Call("IsActive");
    return m_Active;
}

std::string SimulatedModule::ModuleType() {
    Call("ModuleType");
    return m_Type;
}

// With RunPolls 2, the first two reads after Run say "running" and the third turns the module
// "stopped". A negative m_PollsLeft, set by RunPolls -1 or left by Stop or construction, leaves a
// running status unchanged until Stop.
std::string SimulatedModule::Status() {
    Call("Status");
    if (CurrentStatus == "running" && m_PollsLeft >= 0) {
        if (m_PollsLeft == 0) {
            CurrentStatus = "stopped";
        } else {
            --m_PollsLeft;
        }
    }
    return CurrentStatus;
}

void SimulatedModule::Run(int32_t mode) {
    Call("Run", std::to_string(mode));
    CurrentStatus = "running";
    m_PollsLeft = RunPolls;
}

void SimulatedModule::Stop() {
    Call("Stop");
    CurrentStatus = "stopped";
    m_PollsLeft = -1;
}

void SimulatedModule::Wait(int32_t seconds) { Call("Wait", std::to_string(seconds)); }

std::vector<std::string> SimulatedModule::StatusMessages() {
    Call("StatusMessages");
    // An empty Messages gives one empty message, not an empty list.
    return Messages.empty() ? std::vector<std::string>{""} : Messages;
}

std::shared_ptr<AgtAcquisitionData> SimulatedModule::AcquisitionData() {
    Call("AcquisitionData");
    if (!m_HasAcquisition) throw AgtServerError("No acquisition data");
    // shared_from_this needs the module to be owned by a shared_ptr, which AddModule arranges.
    return std::make_shared<Data>(m_Owner, shared_from_this());
}

// --- SimulatedAnalyzer --------------------------------------------------

SimulatedModule& SimulatedAnalyzer::AddModule(const std::string& name, const std::string& type,
                                              bool active) {
    m_Modules.push_back(std::make_shared<SimulatedModule>(*this, name, type, active));
    return *m_Modules.back();
}

// A lookup for the test itself: it is not logged and cannot fail through injection. The first
// module with the name wins.
SimulatedModule& SimulatedAnalyzer::Module(const std::string& name) {
    for (auto& module : m_Modules)
        if (module->ModuleName() == name) return *module;
    throw AgtServerError("No simulated module " + name);
}

// Replaces any earlier failure for op. Skip is compared with m_OpCounts, which counts every call
// of op since construction, so calls made before FailOn count toward the skip too.
void SimulatedAnalyzer::FailOn(const std::string& op, const std::string& description, int skip) {
    m_Failures[op] = {description, skip};
}

int SimulatedAnalyzer::CountCalls(const std::string& call) const {
    return static_cast<int>(std::count(Calls.begin(), Calls.end(), call));
}

void SimulatedAnalyzer::Record(const std::string& op, const std::string& text) {
    Log(op, text, false);
}

void SimulatedAnalyzer::RecordConnected(const std::string& op, const std::string& text) {
    Log(op, text, true);
}

// The call is logged and counted before anything can throw, so a failing call still appears in
// Calls and OnCall sees it. "Not connected" takes precedence over an injected failure. For
// example, after FailOn("Status", "x", 1), the first Status passes and the second and every later
// one throw.
void SimulatedAnalyzer::Log(const std::string& op, const std::string& text, bool needsConnection) {
    Calls.push_back(text);
    const int count = ++m_OpCounts[op];
    if (OnCall) OnCall(text);
    if (needsConnection && !m_Connected) throw AgtServerError("Not connected");
    const auto failure = m_Failures.find(op);
    if (failure != m_Failures.end() && count > failure->second.Skip)
        throw AgtServerError(failure->second.Description);
}

// Uses Record, so it works while disconnected. An injected failure throws before m_Connected and
// ConnectedName change.
void SimulatedAnalyzer::Connect(const std::string& name) {
    Record("Connect", "Connect " + name);
    m_Connected = true;
    ConnectedName = name;
}

void SimulatedAnalyzer::Disconnect() {
    Record("Disconnect", "Disconnect");
    m_Connected = false;
}

void SimulatedAnalyzer::LoadConfigFile(const std::string& path) {
    RecordConnected("LoadConfigFile", "LoadConfigFile " + path);
    LoadedConfiguration = path;
}

// Returns the shared module itself, so the test's later changes to it show through this pointer.
std::shared_ptr<AgtAnalyzerModule> SimulatedAnalyzer::GetModule(const std::string& name) {
    RecordConnected("GetModule", "GetModule " + name);
    for (auto& module : m_Modules)
        if (module->ModuleName() == name) return module;
    throw AgtServerError("Module not found: " + name);
}

std::vector<std::shared_ptr<AgtInstrumentModule>> SimulatedAnalyzer::Modules() {
    RecordConnected("Modules", "Modules");
    return {m_Modules.begin(), m_Modules.end()};
}
