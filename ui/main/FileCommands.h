#pragma once

#include "ui/main/CommandContext.h"

#include <functional>

class Desktop;
class QWidget;

// Connects the File menu's items (found by name among Window's children:
// Open, Save, every import and export, the Screen items) to their commands.
// Each command runs inside the command guard with the context `Context`
// gives when the item is chosen.
void ConnectFileCommands(QWidget* Window, Desktop& desktop, std::function<CommandContext()> Context);
