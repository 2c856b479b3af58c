#include "ui/main/Globals.h"

// One translation unit, so they are built in this order.
QtDesktop g_Desktop;
cPerfIDData g_PerfIDData(g_Desktop);
cTimingData g_TimingData(g_PerfIDData, g_Desktop);
cNotes g_Notes(g_Desktop);
