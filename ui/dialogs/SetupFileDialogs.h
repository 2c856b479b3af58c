#pragma once

#include <string>

class QWidget;

// The file dialogs of the setup files: both start in the program folder's
// "setup" subfolder with the second filter pair chosen. Each returns the
// chosen full path, or the empty text when the user cancelled.

std::string AskSaveSetupFile(const std::string& Proposed, const std::string& Filter,
                             const std::string& Title, const std::string& DefaultExt,
                             QWidget* Owner);

std::string AskOpenSetupFile(const std::string& Filter, const std::string& Title,
                             const std::string& DefaultExt, QWidget* Owner);
