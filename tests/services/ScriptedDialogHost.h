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

    // Confirms the next font dialog after `choose` has changed, as a user
    // would, the font and colour it showed.
    void ConfirmFont(std::function<void(FontDialogAnswer&)> choose = {}) {
        m_Fonts.push_back(choose ? std::move(choose) : [](FontDialogAnswer&) {});
    }
    void CancelFont() { m_Fonts.push_back(std::nullopt); }

    // Confirms the next page-setup dialog after `choose` has changed the
    // margins it showed and the paper and orientation of its printer.
    void ConfirmPageSetup(std::function<void(PageSetupAnswer&, QPrinter&)> choose = {}) {
        m_PageSetups.push_back(choose ? std::move(choose) : [](PageSetupAnswer&, QPrinter&) {});
    }
    void CancelPageSetup() { m_PageSetups.push_back(std::nullopt); }

    // --- what was asked ------------------------------------------------
    std::vector<FileDialogRequest> FileRequests;
    std::vector<ColorDialogRequest> ColorRequests;
    std::vector<PrintDialogRequest> PrintRequests;
    std::vector<FontDialogRequest> FontRequests;
    std::vector<PageSetupRequest> PageSetupRequests;

    // --- CommonDialogHost -----------------------------------------------
    std::optional<FileDialogAnswer> ShowFileDialog(const FileDialogRequest& request) override {
        FileRequests.push_back(request);
        auto next = Next(m_Files);
        if (!next) return std::nullopt;
        Answer answer = std::move(*next);
        // A name typed without extension gets the default one, as in the real dialog.
        if (!request.DefaultExt.empty())
            for (auto& path : answer.Paths)
                if (!std::filesystem::path(path).has_extension()) path += "." + request.DefaultExt;
        return FileDialogAnswer{answer.Paths,
                                answer.Filter < 0 ? request.SelectedFilter : answer.Filter};
    }

    std::optional<ColorDialogAnswer> ShowColorDialog(const ColorDialogRequest& request) override {
        ColorRequests.push_back(request);
        const auto color = Next(m_Colors);
        if (!color) return std::nullopt;
        return ColorDialogAnswer{*color, request.CustomColors};
    }

    bool ShowPrintDialog(const PrintDialogRequest& request, QPrinter& printer) override {
        PrintRequests.push_back(request);
        const auto choose = Next(m_Prints);
        if (!choose) return false;
        (*choose)(printer);
        return true;
    }

    std::optional<FontDialogAnswer> ShowFontDialog(const FontDialogRequest& request) override {
        FontRequests.push_back(request);
        const auto choose = Next(m_Fonts);
        if (!choose) return std::nullopt;
        FontDialogAnswer answer{request.Font, request.Color};
        (*choose)(answer);
        return answer;
    }

    std::optional<PageSetupAnswer> ShowPageSetupDialog(const PageSetupRequest& request,
                                                       QPrinter& printer) override {
        PageSetupRequests.push_back(request);
        const auto choose = Next(m_PageSetups);
        if (!choose) return std::nullopt;
        PageSetupAnswer answer{request.Margins};
        (*choose)(answer, printer);
        return answer;
    }

    // System colours 0x010101 times (index + 1).
    std::int32_t SystemColor(int index) override { return 0x010101 * (index + 1); }

private:
    // The next step of a script; none when the script has run out.
    template <typename T>
    static std::optional<T> Next(std::deque<std::optional<T>>& script) {
        std::optional<T> step;
        if (!script.empty()) {
            step.swap(script.front());
            script.pop_front();
        }
        return step;
    }

    struct Answer {
        std::vector<std::string> Paths;
        int Filter;
    };
    std::deque<std::optional<Answer>> m_Files;
    std::deque<std::optional<std::int32_t>> m_Colors;
    std::deque<std::optional<std::function<void(QPrinter&)>>> m_Prints;
    std::deque<std::optional<std::function<void(FontDialogAnswer&)>>> m_Fonts;
    std::deque<std::optional<std::function<void(PageSetupAnswer&, QPrinter&)>>> m_PageSetups;
};
