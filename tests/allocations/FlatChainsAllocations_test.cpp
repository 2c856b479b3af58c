// A flat copy prepared in the background while memory runs out (ReplacedNew
// fails one allocation at a time, on whichever thread makes it): the copy is
// still had when it is asked for, never waited for in vain.
#include "model/FlatChains.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "support/ChildProcess.h"
#include "support/RecordingDesktop.h"
#include "support/TraceGenerator.h"

#include "ReplacedNew.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include <unistd.h>

namespace {

TEST(FlatChainsAllocations, APreparedCopyIsHadWhateverAllocationFails) {
    RecordingDesktop desktop;
    cPerfIDData table(desktop);
    cTimingData timing(table, desktop);
    TraceGenerator::FillTable(table, 8);
    TraceSpec spec;
    spec.States = 200000;
    TraceGenerator::AddTo(timing, TraceGenerator::Generate(spec));
    timing.Refresh();

    for (long nth = 0; nth < 40; ++nth) {
        SCOPED_TRACE("allocation " + std::to_string(nth));
        EXPECT_EQ(InChildProcess([&]() -> std::string {
                      ::alarm(60);  // a wait in vain ends the child
                      std::shared_ptr<const FlatChains> held;
                      ReplacedNew::FailNth(nth);
                      try {
                          FlatChains::Prepare(held, timing);
                      } catch (const std::bad_alloc&) {
                          // The head start is lost, not the copy.
                      }
                      ReplacedNew::FailNone();
                      // A thread that failed hands its failure to one wait.
                      for (int tries = 0; tries < 2; ++tries) {
                          try {
                              FlatChains::Follow(held, timing);
                              const std::size_t size = held->PerfIDWithTimes(0).Times.size();
                              return size == static_cast<std::size_t>(timing.PerfIDStateCount(0)) ? ""
                                                                                                  : "a short copy";
                          } catch (const std::bad_alloc&) {
                          }
                      }
                      return "no copy";
                  }),
                  "");
    }
}

}  // namespace
