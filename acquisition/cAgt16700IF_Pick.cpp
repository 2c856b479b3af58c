// Picking a module or a label of the analyzer from a list.

#include "acquisition/cAgt16700IF.h"

#include "acquisition/Agt16700PickList.h"
#include "acquisition/AnalyzerWindows.h"
#include "platform/Desktop.h"

#include <string>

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
        Agt16700PickList& list = windows.PickList();
        list.ShowSelectModule(*m_Instrument, desktop);
        selection = list.Selection();
    } catch (...) {
        // Listing the modules failed: the answer is the empty text, without a box.
        selection.clear();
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
        Agt16700PickList& list = windows.PickList();
        list.ShowSelectLabel(*labels, desktop);
        selection = list.Selection();
    } catch (...) {
        desktop.MessageBox("ERROR: Can't Get Label Information Without Some Acquisition Data!     ",
                           "Error Message", MsgIcon::Critical, MsgButtons::OK);
    }
    DisconnectAnalyzer();
    return selection;
}
