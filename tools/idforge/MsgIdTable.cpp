#include "MsgIdTable.h"

// The message identifiers of the CPU1 configuration. Command identifiers lie
// at 0x1800 and above, telemetry identifiers at 0x0800 and above.

namespace {

// Values run 0x1801 to 0x1811 with gaps (0x1806, 0x1807, 0x180A, 0x180E and 0x180F are unused), so
// a row's index says nothing about its value.
constexpr MsgIdRow kFrameworkCommands[] = {
    {"ZUL_SUPERVISOR_CMD_MID",         0x1801},
    {"ZUL_JOURNAL_CMD_MID",            0x1802},
    {"ZUL_ROUTER_CMD_MID",             0x1803},
    {"ZUL_PARAMS_CMD_MID",             0x1804},
    {"ZUL_CLOCK_CMD_MID",              0x1805},
    {"ZUL_SUPERVISOR_SEND_HK_MID",     0x1808},
    {"ZUL_JOURNAL_SEND_HK_MID",        0x1809},
    {"ZUL_ROUTER_SEND_HK_MID",         0x180B},
    {"ZUL_PARAMS_SEND_HK_MID",         0x180C},
    {"ZUL_CLOCK_SEND_HK_MID",          0x180D},
    {"ZUL_CLOCK_TONE_CMD_MID",         0x1810},
    {"ZUL_CLOCK_SYNC_CMD_MID",         0x1811},
};

// Telemetry values are written out independently of the command values, so changing one array
// never moves the other; only this array starts right at the 0x0800 base.
constexpr MsgIdRow kFrameworkTelemetry[] = {
    {"ZUL_SUPERVISOR_HK_TLM_MID",       0x0800},
    {"ZUL_JOURNAL_HK_TLM_MID",          0x0801},
    {"ZUL_ROUTER_HK_TLM_MID",           0x0803},
    {"ZUL_PARAMS_HK_TLM_MID",           0x0804},
    {"ZUL_CLOCK_HK_TLM_MID",            0x0805},
    {"ZUL_CLOCK_DIAG_TLM_MID",          0x0806},
    {"ZUL_JOURNAL_EVENT_TLM_MID",       0x0808},
    {"ZUL_SUPERVISOR_APP_TLM_MID",      0x080A},
    {"ZUL_ROUTER_STATS_TLM_MID",        0x080C},
    {"ZUL_PARAMS_REG_TLM_MID",          0x080E},
    {"ZUL_SUPERVISOR_MEMSTATS_TLM_MID", 0x0810},
};

// Command and housekeeping-request identifiers come in adjacent pairs, 0x1880/0x1881 and
// 0x1884/0x1885, leaving 0x1882 and 0x1883 unused between them.
constexpr MsgIdRow kApplicationCommands[] = {
    {"HEALTH_MON_CMD_MID",             0x1880},
    {"HEALTH_MON_SEND_HK_MID",         0x1881},
    {"SCHEDULER_CMD_MID",              0x1884},
    {"SCHEDULER_SEND_HK_MID",          0x1885},
};

// Starts 0x100 above the command base. The services numbered 2 to 24 all repeat the pair
// 0x1917/0x1918, 46 rows for two values, so each of those values belongs to 23 names; the rows
// after that block resume at 0x191B.
constexpr MsgIdRow kTestCommands[] = {
    {"TEST_RUNNER_CMD_MID",            0x1900},
    {"TEST_RUNNER_SEND_HK_MID",        0x1901},
    {"TEST_ECHO_CMD_MID",              0x1903},
    {"TEST_ECHO_SEND_HK_MID",          0x1904},
    {"TEST_LOAD_CMD_MID",              0x1906},
    {"TEST_LOAD_SEND_HK_MID",          0x1907},
    {"TEST_TIMER_CMD_MID",             0x190A},
    {"TEST_TIMER_SEND_HK_MID",         0x190B},
    {"TEST_STORE_CMD_MID",             0x190E},
    {"TEST_STORE_SEND_HK_MID",         0x190F},
    {"TEST_FAULT_CMD_MID",             0x1914},
    // The numbered test services share one command and one request identifier.
    {"TEST_SERVICE2_CMD_MID",          0x1917},
    {"TEST_SERVICE2_SEND_HK_MID",      0x1918},
    {"TEST_SERVICE3_CMD_MID",          0x1917},
    {"TEST_SERVICE3_SEND_HK_MID",      0x1918},
    {"TEST_SERVICE4_CMD_MID",          0x1917},
    {"TEST_SERVICE4_SEND_HK_MID",      0x1918},
    {"TEST_SERVICE5_CMD_MID",          0x1917},
    {"TEST_SERVICE5_SEND_HK_MID",      0x1918},
    {"TEST_SERVICE6_CMD_MID",          0x1917},
    {"TEST_SERVICE6_SEND_HK_MID",      0x1918},
    {"TEST_SERVICE7_CMD_MID",          0x1917},
    {"TEST_SERVICE7_SEND_HK_MID",      0x1918},
    {"TEST_SERVICE8_CMD_MID",          0x1917},
    {"TEST_SERVICE8_SEND_HK_MID",      0x1918},
    {"TEST_SERVICE9_CMD_MID",          0x1917},
    {"TEST_SERVICE9_SEND_HK_MID",      0x1918},
    {"TEST_SERVICE10_CMD_MID",         0x1917},
    {"TEST_SERVICE10_SEND_HK_MID",     0x1918},
    {"TEST_SERVICE11_CMD_MID",         0x1917},
    {"TEST_SERVICE11_SEND_HK_MID",     0x1918},
    {"TEST_SERVICE12_CMD_MID",         0x1917},
    {"TEST_SERVICE12_SEND_HK_MID",     0x1918},
    {"TEST_SERVICE13_CMD_MID",         0x1917},
    {"TEST_SERVICE13_SEND_HK_MID",     0x1918},
    {"TEST_SERVICE14_CMD_MID",         0x1917},
    {"TEST_SERVICE14_SEND_HK_MID",     0x1918},
    {"TEST_SERVICE15_CMD_MID",         0x1917},
    {"TEST_SERVICE15_SEND_HK_MID",     0x1918},
    {"TEST_SERVICE16_CMD_MID",         0x1917},
    {"TEST_SERVICE16_SEND_HK_MID",     0x1918},
    {"TEST_SERVICE17_CMD_MID",         0x1917},
    {"TEST_SERVICE17_SEND_HK_MID",     0x1918},
    {"TEST_SERVICE18_CMD_MID",         0x1917},
    {"TEST_SERVICE18_SEND_HK_MID",     0x1918},
    {"TEST_SERVICE19_CMD_MID",         0x1917},
    {"TEST_SERVICE19_SEND_HK_MID",     0x1918},
    {"TEST_SERVICE20_CMD_MID",         0x1917},
    {"TEST_SERVICE20_SEND_HK_MID",     0x1918},
    {"TEST_SERVICE21_CMD_MID",         0x1917},
    {"TEST_SERVICE21_SEND_HK_MID",     0x1918},
    {"TEST_SERVICE22_CMD_MID",         0x1917},
    {"TEST_SERVICE22_SEND_HK_MID",     0x1918},
    {"TEST_SERVICE23_CMD_MID",         0x1917},
    {"TEST_SERVICE23_SEND_HK_MID",     0x1918},
    {"TEST_SERVICE24_CMD_MID",         0x1917},
    {"TEST_SERVICE24_SEND_HK_MID",     0x1918},
    {"TEST_WAKEUP_CMD_MID",            0x191B},
    {"TEST_SHUTDOWN_CMD_MID",          0x191C},
};

// One identifier per row, spaced two apart: 0x0880, 0x0882, 0x0884.
constexpr MsgIdRow kApplicationTelemetry[] = {
    {"HEALTH_MON_HK_TLM_MID",          0x0880},
    {"SCHEDULER_HK_TLM_MID",           0x0882},
    {"SCHEDULER_DIAG_TLM_MID",         0x0884},
};

// Starts at 0x0900; the 23 numbered services all share 0x0910, after which the values rise one by
// one from 0x0913 to 0x0921 and the last row skips to 0x0924.
constexpr MsgIdRow kTestTelemetry[] = {
    {"TEST_RUNNER_HK_TLM_MID",         0x0900},
    {"TEST_RUNNER_RESULT_TLM_MID",     0x0901},
    {"TEST_ECHO_HK_TLM_MID",           0x0903},
    {"TEST_ECHO_REPLY_TLM_MID",        0x0904},
    {"TEST_LOAD_HK_TLM_MID",           0x0906},
    {"TEST_TIMER_HK_TLM_MID",          0x090A},
    {"TEST_TIMER_TICK_TLM_MID",        0x090B},
    {"TEST_STORE_HK_TLM_MID",          0x090D},
    // The numbered test services share one housekeeping identifier.
    {"TEST_SERVICE2_HK_TLM_MID",       0x0910},
    {"TEST_SERVICE3_HK_TLM_MID",       0x0910},
    {"TEST_SERVICE4_HK_TLM_MID",       0x0910},
    {"TEST_SERVICE5_HK_TLM_MID",       0x0910},
    {"TEST_SERVICE6_HK_TLM_MID",       0x0910},
    {"TEST_SERVICE7_HK_TLM_MID",       0x0910},
    {"TEST_SERVICE8_HK_TLM_MID",       0x0910},
    {"TEST_SERVICE9_HK_TLM_MID",       0x0910},
    {"TEST_SERVICE10_HK_TLM_MID",      0x0910},
    {"TEST_SERVICE11_HK_TLM_MID",      0x0910},
    {"TEST_SERVICE12_HK_TLM_MID",      0x0910},
    {"TEST_SERVICE13_HK_TLM_MID",      0x0910},
    {"TEST_SERVICE14_HK_TLM_MID",      0x0910},
    {"TEST_SERVICE15_HK_TLM_MID",      0x0910},
    {"TEST_SERVICE16_HK_TLM_MID",      0x0910},
    {"TEST_SERVICE17_HK_TLM_MID",      0x0910},
    {"TEST_SERVICE18_HK_TLM_MID",      0x0910},
    {"TEST_SERVICE19_HK_TLM_MID",      0x0910},
    {"TEST_SERVICE20_HK_TLM_MID",      0x0910},
    {"TEST_SERVICE21_HK_TLM_MID",      0x0910},
    {"TEST_SERVICE22_HK_TLM_MID",      0x0910},
    {"TEST_SERVICE23_HK_TLM_MID",      0x0910},
    {"TEST_SERVICE24_HK_TLM_MID",      0x0910},
    {"TEST_FAULT_HK_TLM_MID",          0x0913},
    {"TEST_FAULT_REPORT_TLM_MID",      0x0914},
    {"TEST_STORE_DUMP_TLM_MID",        0x0915},
    {"TEST_LOAD_STATS_TLM_MID",        0x0916},
    {"TEST_ECHO_BURST_TLM_MID",        0x0917},
    {"TEST_TIMER_JITTER_TLM_MID",      0x0918},
    {"TEST_RUNNER_LOG_TLM_MID",        0x0919},
    {"TEST_STREAM_ALPHA_TLM_MID",      0x091A},
    {"TEST_STREAM_BRAVO_TLM_MID",      0x091B},
    {"TEST_STREAM_CHARLIE_TLM_MID",    0x091C},
    {"TEST_STREAM_DELTA_TLM_MID",      0x091D},
    {"TEST_STREAM_ECHO_TLM_MID",       0x091E},
    {"TEST_STREAM_FOXTROT_TLM_MID",    0x091F},
    {"TEST_STREAM_GOLF_TLM_MID",       0x0920},
    {"TEST_STREAM_HOTEL_TLM_MID",      0x0921},
    {"TEST_WAKEUP_ACK_TLM_MID",        0x0924},
};

// In every group the number equals the first row's value less the base of its kind, 0x1800 for
// commands or 0x0800 for telemetry: 0x1801 - 0x1800 = 1, 0x0880 - 0x0800 = 128, 0x1900 - 0x1800 =
// 256. The order here, framework commands and telemetry, then application and test commands, then
// their telemetry, is the order callers receive.
constexpr MsgIdGroup kGroups[] = {
    {"/* ZUL Command MsgIds for CPU1 - Processor 1 */",                 1, kFrameworkCommands},
    {"/* ZUL Telemetry MsgIds for CPU1 - Processor 1 */",               0, kFrameworkTelemetry},
    {"/* Application Command MsgIds for CPU1 - Processor 1 */",       128, kApplicationCommands},
    {"/* Test Application Command MsgIds for CPU1 - Processor 1 */",  256, kTestCommands},
    {"/* Application Telemetry MsgIds for CPU1 - Processor 1 */",     128, kApplicationTelemetry},
    {"/* Test Application Telemetry MsgIds for CPU1 - Processor 1 */", 256, kTestTelemetry},
};

} // namespace

// Returns a view over kGroups; that array has static storage duration, so the span stays valid for
// the whole run and owns nothing to free.
std::span<const MsgIdGroup> MsgIdGroups()
{
    // The six-element array converts implicitly, so the span's size is the group count and callers
    // need no separate length.
    return kGroups;
}
