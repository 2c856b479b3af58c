#pragma once

#include <functional>

class Desktop;

// Runs one command of a window. An error the command raises does not cross
// the event loop: the busy pointer guards it opened are restored as it
// unwinds, and the error is shown in an "Error Message" box. Returns false
// when the command failed.
bool RunGuarded(Desktop& desktop, const std::function<void()>& Command);
