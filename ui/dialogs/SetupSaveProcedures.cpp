#include "ui/dialogs/SetupSaveProcedures.h"

#include "acquisition/cAgt16700IF.h"
#include "model/FileMessages.h"
#include "model/cPerfIDData.h"
#include "platform/Desktop.h"
#include "ui/dialogs/SetupFileDialogs.h"

#include <string>

bool SavePerfIDSetup(cPerfIDData& PerfIDData, QWidget* Owner, Desktop& desktop) {
    const std::string filename =
        AskSaveSetupFile(PerfIDData.IsDefaultSetup() ? PerfIDData.SetupFilename() : std::string(),
                         "All Files (*.*)|*.*|PerfID Setup Files|*.PerfIDSetup", "Save PerfID Setup",
                         "PerfIDSetup", Owner);
    if (filename.empty()) return false;
    desktop.DoEvents();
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
    std::string error;
    if (Agt16700IF.SaveSetup(filename, &error)) return true;
    FileMessages::Show(desktop, FileMessages::OpenError(filename, error));
    return false;
}
