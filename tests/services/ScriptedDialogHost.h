#pragma once

#include "services/CommonDialogHost.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPrinter;

// A dialog host for tests: installs itself as the current host while it
// lives, records every request and answers from its script. An unscripted
// dialog is cancelled.
class ScriptedDialogHost : public CommonDialogHost {
public:
    ScriptedDialogHost() { CommonDialogHost::SetCurrent(this); }
    ~ScriptedDialogHost() override { CommonDialogHost::SetCurrent(nullptr); }
    ScriptedDialogHost(const ScriptedDialogHost&) = delete;
    ScriptedDialogHost& operator=(const ScriptedDialogHost&) = delete;

    // --- script ---------------------------------------------------------
    // Confirms the next file dialog with `path`; `filter` is the index of the
    // name filter chosen, or -1 to keep the one preselected.
    void ChooseFile(const std::string& path, int filter = -1) {
        m_Files.push_back(Answer{{path}, filter});
    }
    void ChooseFiles(const std::vector<std::string>& paths) { m_Files.push_back(Answer{paths, -1}); }
    void CancelFile() { m_Files.push_back(std::nullopt); }

    void ChooseColor(std::int32_t color) { m_Colors.push_back(color); }
    void CancelColor() { m_Colors.push_back(std::nullopt); }

    // Confirms the next print dialog after `choose` has set up the printer
    // as a user would.
    void ConfirmPrint(std::function<void(QPrinter&)> choose = {}) {
        m_Prints.push_back(choose ? std::move(choose) : [](QPrinter&) {});
    }
    void CancelPrint() { m_Prints.push_back(std::nullopt); }

    // --- what was asked ------------------------------------------------
    std::vector<FileDialogRequest> FileRequests;
    std::vector<ColorDialogRequest> ColorRequests;
    std::vector<PrintDialogRequest> PrintRequests;

    // --- CommonDialogHost -----------------------------------------------
    std::optional<FileDialogAnswer> ShowFileDialog(const FileDialogRequest& request) override {
        FileRequests.push_back(request);
        if (m_Files.empty() || !m_Files.front()) {
            if (!m_Files.empty()) m_Files.pop_front();
            return std::nullopt;
        }
        Answer answer = *m_Files.front();
        m_Files.pop_front();
        // A name typed without extension gets the default one, as in the real dialog.
        if (!request.DefaultExt.empty())
            for (auto& path : answer.Paths)
                if (!std::filesystem::path(path).has_extension()) path += "." + request.DefaultExt;
        return FileDialogAnswer{answer.Paths,
                                answer.Filter < 0 ? request.SelectedFilter : answer.Filter};
    }

    std::optional<ColorDialogAnswer> ShowColorDialog(const ColorDialogRequest& request) override {
        ColorRequests.push_back(request);
        std::optional<std::int32_t> color;
        if (!m_Colors.empty()) {
            color = m_Colors.front();
            m_Colors.pop_front();
        }
        if (!color) return std::nullopt;
        return ColorDialogAnswer{*color, request.CustomColors};
    }

    bool ShowPrintDialog(const PrintDialogRequest& request, QPrinter& printer) override {
        PrintRequests.push_back(request);
        if (m_Prints.empty()) return false;
        auto choose = m_Prints.front();
        m_Prints.pop_front();
        if (!choose) return false;
        (*choose)(printer);
        return true;
    }

    // System colours 0x010101 times (index + 1).
    std::int32_t SystemColor(int index) override { return 0x010101 * (index + 1); }

private:
    struct Answer {
        std::vector<std::string> Paths;
        int Filter;
    };
    std::deque<std::optional<Answer>> m_Files;
    std::deque<std::optional<std::int32_t>> m_Colors;
    std::deque<std::optional<std::function<void(QPrinter&)>>> m_Prints;
};
