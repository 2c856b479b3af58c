#pragma once

#include "platform/Agt16700Server.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SimulatedAnalyzer;

// A label of a simulated acquisition. A time label is 8 bytes wide and holds
// seconds as a double; every other value is an integer, most significant byte
// first, as wide as its label.
struct SimulatedLabel {
    std::string Name;
    int32_t Width = 4;
    bool IsTime = false;
};

// A module of the simulated instrument with its status script and its last
// acquisition.
class SimulatedModule : public AgtAnalyzerModule,
                        public std::enable_shared_from_this<SimulatedModule> {
public:
    SimulatedModule(SimulatedAnalyzer& owner, std::string name, std::string type, bool active);

    // --- script --------------------------------------------------------
    std::string CurrentStatus = "stopped";    // "running" leaves it running until Stop
    int RunPolls = 0;                         // Status reads that say "running" after Run; -1: until Stop
    std::vector<std::string> Messages{"Idle"};  // what StatusMessages gives

    // The acquisition: labels, then one value per label for each state index
    // from FirstIndex on.
    void SetLabels(std::vector<SimulatedLabel> labels);
    void AddRow(std::vector<double> values);
    void ClearAcquisition();
    int32_t FirstIndex = 0;

    // --- AgtAnalyzerModule ---------------------------------------------
    std::string Name() override;
    bool IsActive() override;
    std::string ModuleType() override;
    std::string Status() override;
    void Run(int32_t mode) override;
    void Stop() override;
    void Wait(int32_t seconds) override;
    std::vector<std::string> StatusMessages() override;
    std::shared_ptr<AgtAcquisitionData> AcquisitionData() override;

    const std::string& ModuleName() const { return m_Name; }
    const std::vector<SimulatedLabel>& Labels() const { return m_Labels; }
    const std::vector<std::vector<double>>& Rows() const { return m_Rows; }
    bool HasAcquisition() const { return m_HasAcquisition; }

private:
    void Call(const std::string& op, const std::string& args = {});

    SimulatedAnalyzer& m_Owner;
    std::string m_Name;
    std::string m_Type;
    bool m_Active;
    int m_PollsLeft = -1;
    bool m_HasAcquisition = false;
    std::vector<SimulatedLabel> m_Labels;
    std::vector<std::vector<double>> m_Rows;
};

// A scriptable instrument for tests: modules and their states, label widths,
// acquired rows, injected failures and a log of every call. The objects it
// hands out refer back to it and must not outlive it.
class SimulatedAnalyzer : public AgtInstrument {
public:
    SimulatedModule& AddModule(const std::string& name, const std::string& type = "Analyzer",
                               bool active = true);
    SimulatedModule& Module(const std::string& name);

    // From its (skip + 1)-th call on, operation `op` (the method name, such as
    // "Connect", "Status", "Width" or "FetchRows") throws AgtServerError with
    // `description`.
    void FailOn(const std::string& op, const std::string& description, int skip = 0);
    void ClearFailures() { m_Failures.clear(); }

    // Every call in order, as "Connect lab1", "GetModule A", "A.Run 0",
    // "A.Wait 10", "Item Time", "Time.Width", "FetchRows Time,DATA,SYNC 0 99"...
    std::vector<std::string> Calls;
    int CountCalls(const std::string& call) const;
    // Runs after each call is logged and before it can fail (tests use it to
    // act in the middle of an operation).
    std::function<void(const std::string& call)> OnCall;

    bool Connected() const { return m_Connected; }
    std::string ConnectedName;
    std::string LoadedConfiguration;

    // --- AgtInstrument --------------------------------------------------
    void Connect(const std::string& name) override;
    void Disconnect() override;
    void LoadConfigFile(const std::string& path) override;
    std::shared_ptr<AgtAnalyzerModule> GetModule(const std::string& name) override;
    std::vector<std::shared_ptr<AgtInstrumentModule>> Modules() override;

    // Logs a call, runs OnCall, throws an injected failure. Used by the
    // objects the simulation hands out.
    void Record(const std::string& op, const std::string& text);
    // The same for calls that need a connection: "Not connected" without one.
    void RecordConnected(const std::string& op, const std::string& text);

private:
    void Log(const std::string& op, const std::string& text, bool needsConnection);

    struct Failure {
        std::string Description;
        int Skip;
    };
    std::vector<std::shared_ptr<SimulatedModule>> m_Modules;
    std::map<std::string, Failure> m_Failures;
    std::map<std::string, int> m_OpCounts;
    bool m_Connected = false;
};
