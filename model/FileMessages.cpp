/*
 * Builds the texts of the "Open File" boxes and saves and loads INI setup files through them.
 * SaveIni writes through AtomicFile and, when the commit fails, picks the message by whether the
 * file ever got open. LoadIni passes over absent files silently and reads the whole document
 * before Use sees any of it.
 */
#include "model/FileMessages.h"

#include "model/MessageBlanks.h"
#include "platform/AtomicFile.h"
#include "platform/Desktop.h"
#include "platform/IniDocument.h"

#include <filesystem>
#include <system_error>

namespace FileMessages {

std::string OpenError(const std::string& Filename, const std::string& Reason) {
    return "Error Opening File " + Filename + ", " + Reason + FiveBlanks;
}

std::string ReadError(const std::string& Filename, const std::string& Reason) {
    return "Error Reading File " + Filename + ", " + Reason + FiveBlanks;
}

std::string WriteError(const std::string& Filename, const std::string& Reason) {
    return "Error Writing File " + Filename + ", " + Reason + FiveBlanks;
}

std::string SaveError(const std::string& Filename, const AtomicFile& File) {
    // A file that never opened failed at its start, so its reason is an opening one.
    return File.IsOpen() ? WriteError(Filename, File.Reason()) : OpenError(Filename, File.Reason());
}

bool SaveIni(const IniDocument& Ini, const std::string& Filename, std::string& Failure) {
    AtomicFile file(Filename);
    file.Write(Ini.FileBytes());
    // Failure is written only when the commit fails.
    if (file.Commit()) return true;
    Failure = SaveError(Filename, file);
    return false;
}

std::string SetupWarning(const std::string& Filename, const std::string& Problems) {
    return "WARNING: Values In File " + Filename + " That Do Not Fit Were Replaced: " + Problems + FiveBlanks;
}

void Show(Desktop& desktop, const std::string& Text) {
    desktop.MessageBox(Text, Title, MsgIcon::Critical, MsgButtons::OK);
}

bool LoadIni(Desktop& desktop, const std::string& Filename, const std::function<bool(const IniDocument&)>& Use) {
    std::error_code ec;
    // When exists cannot tell, ec is set and it gives false, so the file counts as absent and no
    // box is shown.
    if (Filename.empty() || !std::filesystem::exists(Filename, ec)) return false;
    return LoadWithinMemory(desktop, Filename, [&] {
        IniDocument ini;
        std::string error;
        // The read sits inside the lambda, so a bad_alloc while reading still reaches
        // LoadWithinMemory's box.
        if (!ini.ReadFile(Filename, &error)) {
            Show(desktop, OpenError(Filename, error));
            return false;
        }
        return Use(ini);
    });
}

}  // namespace FileMessages
