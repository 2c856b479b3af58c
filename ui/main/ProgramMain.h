#pragma once

#include <functional>

class frmMain;

// The program: the main window over the process-wide objects, run until it
// closes. Started, when given, runs once the window is up (a driver that
// scripts a session of the whole program).
int ProgramMain(int argc, char* argv[], const std::function<void(frmMain&)>& Started = {});
