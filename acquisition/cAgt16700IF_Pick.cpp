// Picking a module or a label of the analyzer from a list.

#include "acquisition/cAgt16700IF.h"

#include "acquisition/AnalyzerWindows.h"
#include "platform/Desktop.h"

#include <cstddef>
#include <string>
#include <vector>

namespace {

// The list window with the entries, or the box that says there are none.
std::string Pick(const std::vector<std::string>& entries, const std::string& caption,
                 const std::string& noneFound, Desktop& desktop, AnalyzerWindows& windows) {
    if (entries.empty()) {
        desktop.MessageBox(noneFound, "Error Message", MsgIcon::Critical, MsgButtons::OK);
        return {};
    }
    return windows.ShowList(caption, entries);
}

// The active logic-analyzer modules, in the instrument's order.
std::vector<std::string> AnalyzerModules(AgtInstrument& instrument) {
    std::vector<std::string> names;
    for (const auto& module : instrument.Modules()) {
        if (!module) continue;
        if (module->ModuleType() == "Analyzer" && module->IsActive()) names.push_back(module->Name());
    }
    return names;
}

// Every label, in the collection's order.
std::vector<std::string> LabelNames(AgtAcquisitionLabels& labels) {
    std::vector<std::string> names;
    const std::size_t count = labels.Count();
    for (std::size_t i = 0; i < count; ++i) {
        const auto label = labels.At(i);
        if (!label) throw AgtServerError("No acquisition label");
        names.push_back(label->Name());
    }
    return names;
}

}  // namespace

std::string cAgt16700IF::SelectModule(Desktop& desktop, AnalyzerWindows& windows) {
    if (!m_Instrument) return {};
    try {
        ConnectAnalyzer(false, desktop);
    } catch (...) {
        DisconnectAnalyzer();  // ConnectAnalyzer has shown its box
        return {};
    }
    std::string selection;
    try {
        selection = Pick(AnalyzerModules(*m_Instrument), "Select Module",
                         "ERROR: No active analyzer modules found!", desktop, windows);
    } catch (...) {
        ShowServerError(desktop);
    }
    DisconnectAnalyzer();
    return selection;
}

std::string cAgt16700IF::SelectLabel(Desktop& desktop, AnalyzerWindows& windows) {
    if (!m_Instrument) return {};
    try {
        ConnectAnalyzer(true, desktop);  // stops a running acquisition of the module
    } catch (...) {
        DisconnectAnalyzer();  // ConnectAnalyzer has shown its box
        return {};
    }
    std::string selection;
    try {
        const auto data = m_AnalyzerModule->AcquisitionData();
        const auto labels = data ? data->Labels() : nullptr;
        if (!labels) throw AgtServerError("No acquisition data");
        selection = Pick(LabelNames(*labels), "Select Label", "ERROR: No analyzer labels found!",
                         desktop, windows);
    } catch (...) {
        desktop.MessageBox("ERROR: Can't Get Label Information Without Some Acquisition Data!     ",
                           "Error Message", MsgIcon::Critical, MsgButtons::OK);
    }
    DisconnectAnalyzer();
    return selection;
}
