#pragma once

#include <optional>
#include <string>
#include <vector>

class AgtAcquisitionLabels;
class AgtInstrument;
class Desktop;

// The pick list of the logic-analyzer interface (frmAgt16700List) without its
// window: what it lists for a module or a label, the box when there is
// nothing to pick, and the entry confirmed with OK. The window that shows the
// list comes from the derived class.
class Agt16700PickList {
public:
    virtual ~Agt16700PickList() = default;

    // The entry confirmed with OK at the last show; the empty text after
    // Cancel, a close, or when there was nothing to pick.
    const std::string& Selection() const { return m_Selection; }
    // True when the last show ended with OK.
    bool OKClicked() const { return m_OKClicked; }

    // Lists the active modules whose type is exactly "Analyzer", in the
    // instrument's order, under "Select Module"; none gives the "Error
    // Message" box "ERROR: No active analyzer modules found!" and no window.
    // A failing server call ends it with that error before anything shows.
    void ShowSelectModule(AgtInstrument& MyInstrument, Desktop& desktop);
    // Lists every label by name, in the collection's order, under "Select
    // Label"; none gives "ERROR: No analyzer labels found!" likewise.
    void ShowSelectLabel(AgtAcquisitionLabels& MyAcquisitionLabels, Desktop& desktop);

protected:
    // Shows the entries modally under the caption, the first one selected,
    // and returns when the window has closed: the entry confirmed with OK, or
    // none after Cancel or a close.
    virtual std::optional<std::string> ShowList(const std::string& Caption,
                                                const std::vector<std::string>& Entries) = 0;

private:
    void Show(const std::string& Caption, const std::vector<std::string>& Entries,
              const std::string& NoneFound, Desktop& desktop);

    std::string m_Selection;
    bool m_OKClicked = false;
};
