#include "ui/main/CommandContext.h"

#include "model/cPerfIDData.h"
#include "platform/Desktop.h"

#include <filesystem>

std::string DialogFolder(const std::string& RememberedPath) {
    std::error_code ignored;
    if (RememberedPath.empty() || std::filesystem::is_directory(RememberedPath, ignored))
        return RememberedPath;
    const std::filesystem::path folder = std::filesystem::path(RememberedPath).parent_path();
    return folder.empty() ? RememberedPath : folder.string();
}

bool OfferToSavePerfIDSetup(Desktop& desktop, cPerfIDData& PerfIDData,
                            const std::function<bool(cPerfIDData&)>& SavePerfIDSetup) {
    if (!PerfIDData.IsDirty() || !PerfIDData.IsDefaultSetup()) return true;
    const MsgResult answer = desktop.MessageBox("Save Changes to PerfID Setup?    ", "Save Changes",
                                                MsgIcon::Information, MsgButtons::YesNoCancel);
    if (answer == MsgResult::Cancel) return false;
    if (answer == MsgResult::Yes && SavePerfIDSetup) SavePerfIDSetup(PerfIDData);
    return true;
}
