#pragma once

#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "platform/qt/QtDesktop.h"

// The program's process-wide objects: the desktop, the PerfID table, the
// trace and the notes. Classes take them by reference; only the program's start reaches
// them by name.
extern QtDesktop g_Desktop;
extern cPerfIDData g_PerfIDData;
extern cTimingData g_TimingData;
extern cNotes g_Notes;
