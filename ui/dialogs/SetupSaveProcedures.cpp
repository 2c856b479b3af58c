/*
 * Saves a PerfID or analyzer setup through the save dialog, and asks whether to save unsaved
 * changes before they would be lost. AskToSave is shared by both questions.
 */
#include "ui/dialogs/SetupSaveProcedures.h"

#include "acquisition/cAgt16700IF.h"
#include "model/FileMessages.h"
#include "model/cPerfIDData.h"
#include "platform/Desktop.h"
#include "ui/dialogs/SetupFileDialogs.h"

#include <string>

namespace {

// Cancel gives false. No gives true without saving. Yes runs Save when one is given and then gives
// true, whatever Save did.
bool AskToSave(Desktop& desktop, const char* Question, const std::function<void()>& Save) {
    const MsgResult answer =
        desktop.MessageBox(Question, "Save Changes", MsgIcon::Information, MsgButtons::YesNoCancel);
    if (answer == MsgResult::Cancel) return false;
    if (answer == MsgResult::Yes && Save) Save();
    return true;
}

}  // namespace

bool SavePerfIDSetup(cPerfIDData& PerfIDData, QWidget* Owner, Desktop& desktop) {
    // A table that is not the default setup proposes no filename.
    const std::string filename =
        AskSaveSetupFile(PerfIDData.IsDefaultSetup() ? PerfIDData.SetupFilename() : std::string(),
                         "All Files (*.*)|*.*|PerfID Setup Files|*.PerfIDSetup", "Save PerfID Setup",
                         "PerfIDSetup", Owner);
    if (filename.empty()) return false;
    desktop.DoEvents();
    // The busy pointer lasts until the function returns.
    BusyPointer busy(desktop);
    return PerfIDData.SaveSetup(filename, true);  // reports a failure itself
}

bool SaveAgt16700IFSetup(cAgt16700IF& Agt16700IF, QWidget* Owner, Desktop& desktop) {
    const std::string filename =
        AskSaveSetupFile(Agt16700IF.SetupFilename(),
                         "All Files (*.*)|*.*|Agt 16700 Setup Files|*.Agt16700Setup",
                         "Save AGT16700 Setup", "Agt16700Setup", Owner);
    if (filename.empty()) return false;
    desktop.DoEvents();
    BusyPointer busy(desktop);
    std::string failure;
    if (Agt16700IF.SaveSetup(filename, &failure)) return true;
    // The save's own failure text is shown in the message box.
    FileMessages::Show(desktop, failure);
    return false;
}

bool OfferToSavePerfIDSetup(Desktop& desktop, const cPerfIDData& PerfIDData, const std::function<void()>& Save) {
    // A clean table, or one that is not the default setup, asks nothing and gives true.
    if (!PerfIDData.IsDirty() || !PerfIDData.IsDefaultSetup()) return true;
    return AskToSave(desktop, "Save Changes to PerfID Setup?    ", Save);
}

bool OfferToSaveAgt16700IFSetup(Desktop& desktop, const cAgt16700IF& Agt16700IF,
                                const std::function<void()>& Save) {
    if (!Agt16700IF.IsDirty()) return true;
    return AskToSave(desktop, "Save Changes to Logic Analyzer Setup?    ", Save);
}
