/*
 * Connects the analyzer setup page to its working copy. Each handler writes the new value both
 * into the view struct and into cAgt16700IF, and it recomputes the enabled flags that depend on
 * that value. DisplayAgt16700Setup rebuilds the whole view by calling those same handlers. The
 * browse, reset and load handlers get new values from the analyzer or from a file, then send them
 * through the same path. The module text and the collection mode both decide whether the sync
 * label can be browsed, so the order of the calls matters.
 */
#include "ui/dialogs/Agt16700SetupPage.h"

#include "acquisition/cAgt16700IF.h"
#include "platform/Desktop.h"
#include "ui/dialogs/SetupFileDialogs.h"
#include "ui/dialogs/SetupSaveProcedures.h"

#include <cstdint>

namespace {

// The list item of a number from 1 to 32; none for any other number.
int ItemOf(std::int16_t value) {
    // Maps a stored number to its list item: 8 gives item 7, and 0 or 33 give -1.
    return value >= 1 && value <= Agt16700SetupPage::NumberItems ? value - 1 : -1;
}

}  // namespace

Agt16700SetupPage::Agt16700SetupPage(cAgt16700IF& Agt16700IF, Desktop& desktop,
                                     AnalyzerWindows& Windows, QWidget* Owner)
    : m_Agt16700IF(Agt16700IF), m_Desktop(desktop), m_Windows(Windows), m_Owner(Owner) {}

void Agt16700SetupPage::DisplayAgt16700Setup() {
    // Each field's handler runs, so the enabled states follow the texts.
    NameChanged(m_Agt16700IF.Name());
    // This must come before the mode handlers below, which read or override the sync flag it sets
    // from the module text.
    ModuleChanged(m_Agt16700IF.Module());
    DataLabelChanged(m_Agt16700IF.DataLabel());
    TimeLabelChanged(m_Agt16700IF.TimeLabel());
    SyncLabelChanged(m_Agt16700IF.SyncLabel());
    ConfigChanged(m_Agt16700IF.Configuration());

    // A number without an item (only from an edited file) stays as it is.
    m_View.StatesItem = -1;
    m_View.BitsItem = -1;
    StatesChosen(ItemOf(m_Agt16700IF.StatesPerID()));
    BitsChosen(ItemOf(m_Agt16700IF.BitsPerState()));

    // Any mode other than single is shown as multiple and written back as MultipleStatesPerID.
    if (m_Agt16700IF.CollectionMode() != SingleStatePerID)
        MultipleClicked();
    else
        SingleClicked();
}

// The module browse button and Load Config are enabled only while the name is not empty.
void Agt16700SetupPage::NameChanged(const std::string& Text) {
    m_View.NameText = Text;
    m_Agt16700IF.SetName(Text);
    m_View.ModuleBrowseEnabled = !Text.empty();
}

// Sync label browsing needs both a module and multiple-states mode; SingleClicked and
// MultipleClicked recompute the same flag when the mode changes.
void Agt16700SetupPage::ModuleChanged(const std::string& Text) {
    m_View.ModuleText = Text;
    m_Agt16700IF.SetModule(Text);
    m_View.LabelBrowseEnabled = !Text.empty();
    m_View.SyncBrowseEnabled =
        !Text.empty() && m_Agt16700IF.CollectionMode() == MultipleStatesPerID;
}

void Agt16700SetupPage::DataLabelChanged(const std::string& Text) {
    m_View.DataLabelText = Text;
    m_Agt16700IF.SetDataLabel(Text);
}

void Agt16700SetupPage::TimeLabelChanged(const std::string& Text) {
    m_View.TimeLabelText = Text;
    m_Agt16700IF.SetTimeLabel(Text);
}

void Agt16700SetupPage::SyncLabelChanged(const std::string& Text) {
    m_View.SyncLabelText = Text;
    m_Agt16700IF.SetSyncLabel(Text);
}

void Agt16700SetupPage::ConfigChanged(const std::string& Text) {
    m_View.ConfigText = Text;
    m_Agt16700IF.SetConfiguration(Text);
}

void Agt16700SetupPage::SingleClicked() {
    m_View.Multiple = false;
    m_Agt16700IF.SetCollectionMode(SingleStatePerID);
    m_View.MultipleConfigEnabled = false;
    m_View.SyncBrowseEnabled = false;
}

void Agt16700SetupPage::MultipleClicked() {
    m_View.Multiple = true;
    m_Agt16700IF.SetCollectionMode(MultipleStatesPerID);
    m_View.MultipleConfigEnabled = true;
    m_View.SyncBrowseEnabled = !m_View.ModuleText.empty();
}

// An item becomes its value plus one, so item 0 stores 1 state per ID. An out-of-range item
// changes neither the view nor the working copy.
void Agt16700SetupPage::StatesChosen(int Item) {
    if (Item < 0 || Item >= NumberItems) return;
    m_View.StatesItem = Item;
    m_Agt16700IF.SetStatesPerID(static_cast<std::int16_t>(Item + 1));
}

void Agt16700SetupPage::BitsChosen(int Item) {
    if (Item < 0 || Item >= NumberItems) return;
    m_View.BitsItem = Item;
    m_Agt16700IF.SetBitsPerState(static_cast<std::int16_t>(Item + 1));
}

// An empty answer counts as a cancel and leaves the module as it is.
void Agt16700SetupPage::BrowseModuleClicked() {
    const std::string answer = m_Agt16700IF.SelectModule(m_Desktop, m_Windows);
    if (!answer.empty()) ModuleChanged(answer);
}

// The data, time and sync browse buttons all use this one label pick list.
std::string Agt16700SetupPage::PickLabel() {
    return m_Agt16700IF.SelectLabel(m_Desktop, m_Windows);
}

void Agt16700SetupPage::BrowseDataLabelClicked() {
    const std::string answer = PickLabel();
    if (!answer.empty()) DataLabelChanged(answer);
}

void Agt16700SetupPage::BrowseTimeLabelClicked() {
    const std::string answer = PickLabel();
    if (!answer.empty()) TimeLabelChanged(answer);
}

void Agt16700SetupPage::BrowseSyncLabelClicked() {
    const std::string answer = PickLabel();
    if (!answer.empty()) SyncLabelChanged(answer);
}

void Agt16700SetupPage::LoadConfigClicked() {
    // The busy pointer lasts until the function returns, whether or not the load throws.
    BusyPointer busy(m_Desktop);
    try {
        m_Agt16700IF.LoadConfiguration(m_Desktop);
    } catch (...) {
        // The dialog stays open whatever the analyzer did.
    }
}

// After the working copy is reset, the page is redisplayed so that every field and enabled flag
// matches the defaults.
void Agt16700SetupPage::ResetClicked() {
    m_Agt16700IF.Reset();
    DisplayAgt16700Setup();
}

void Agt16700SetupPage::SaveSetupClicked() { SaveAgt16700IFSetup(m_Agt16700IF, m_Owner, m_Desktop); }

void Agt16700SetupPage::LoadSetupClicked() {
    // A false result stops the load before any file is asked for.
    if (!OfferToSaveAgt16700IFSetup(m_Desktop, m_Agt16700IF, [this] { SaveSetupClicked(); })) return;

    const std::string filename =
        AskOpenSetupFile("All Files (*.*)|*.*|Agt 16700 Setup Files|*.Agt16700Setup", "Load AGT16700 Setup", "Agt16700Setup", m_Owner);
    if (filename.empty()) return;

    m_Desktop.DoEvents();
    {
        // The block ends the busy pointer before the page is refilled from the loaded setup.
        BusyPointer busy(m_Desktop);
        m_Agt16700IF.LoadSetup(filename, m_Desktop);
    }
    DisplayAgt16700Setup();
}
