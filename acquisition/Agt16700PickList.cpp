/*
 * Both pick lists gather their entries from the server, reset the last result and pass the entries
 * to Show, which either reports that there is nothing to pick or runs the derived window and keeps
 * the confirmed entry.
 */
#include "acquisition/Agt16700PickList.h"

#include "platform/Agt16700Server.h"
#include "platform/Desktop.h"

#include <cstddef>

void Agt16700PickList::ShowSelectModule(AgtInstrument& MyInstrument, Desktop& desktop) {
    // This is cleared first, so an empty list, a Cancel or a thrown server error leaves no earlier
    // pick in Selection or OKClicked.
    m_Selection.clear();
    m_OKClicked = false;
    std::vector<std::string> names;
    for (const auto& module : MyInstrument.Modules()) {
        // A null module is skipped rather than reported.
        if (!module) continue;
        if (module->ModuleType() == "Analyzer" && module->IsActive()) names.push_back(module->Name());
    }
    Show("Select Module", names, "ERROR: No active analyzer modules found!", desktop);
}

void Agt16700PickList::ShowSelectLabel(AgtAcquisitionLabels& MyAcquisitionLabels, Desktop& desktop) {
    m_Selection.clear();
    m_OKClicked = false;
    std::vector<std::string> names;
    const std::size_t count = MyAcquisitionLabels.Count();
    for (std::size_t i = 0; i < count; ++i) {
        const auto label = MyAcquisitionLabels.At(i);
        // A null label, unlike a null module, ends the listing with AgtServerError.
        if (!label) throw AgtServerError("No acquisition label");
        names.push_back(label->Name());
    }
    Show("Select Label", names, "ERROR: No analyzer labels found!", desktop);
}

void Agt16700PickList::Show(const std::string& Caption, const std::vector<std::string>& Entries,
                            const std::string& NoneFound, Desktop& desktop) {
    if (Entries.empty()) {
        desktop.MessageBox(NoneFound, "Error Message", MsgIcon::Critical, MsgButtons::OK);
        return;
    }
    const std::optional<std::string> chosen = ShowList(Caption, Entries);
    if (!chosen) return;
    m_OKClicked = true;
    m_Selection = *chosen;
}
