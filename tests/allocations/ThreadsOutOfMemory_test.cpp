// Threads whose work runs out of memory, or that cannot be started for want
// of it (ReplacedNew makes the allocations fail): nothing ends the program.
// What a thread meets reaches the operation on the caller's thread, which
// takes its own failure path, and no work goes on once its operation has
// given up. Each case runs in a child process, so that a terminate fails it
// and not the test program.
#include "acquisition/ImportReport.h"
#include "model/TraceReaders.h"
#include "model/cErrorLog.h"
#include "platform/AtomicFile.h"
#include "platform/BackgroundJob.h"
#include "platform/BackgroundWriter.h"
#include "platform/ParallelChunks.h"
#include "platform/ProgramFolder.h"
#include "support/ChildProcess.h"
#include "support/FileSizeLimit.h"
#include "support/FolderContents.h"
#include "support/RecordingDesktop.h"

#include "ReplacedNew.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

class ThreadsOutOfMemory : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    // Writes "old" to Path, then Write(file) through an AtomicFile of it
    // while the writes fail (the file may grow to 50000 bytes only) and no
    // thread but this one can have memory; then commits unless Write threw.
    // What is wrong afterwards: a save that did not fail, or a changed file.
    static std::string SaveFailingOnOtherThreads(const fs::path& Path, const std::function<void(AtomicFile&)>& Write) {
        std::ofstream(Path) << "old";
        bool committed = false;
        {
            const FileSizeLimit limit(50000);
            AtomicFile file(Path);
            ReplacedNew::FailOnOtherThreads(true);
            try {
                Write(file);
                ReplacedNew::FailNone();
                committed = file.Commit();
            } catch (const std::bad_alloc&) {
                ReplacedNew::FailNone();
            }
        }
        if (committed) return "the save succeeded";
        return FolderContents::ReadAll(Path) == "old" ? "" : "the file was changed";
    }

    fs::path m_Folder = fs::temp_directory_path() / "zvr_threads_out_of_memory";
};

TEST_F(ThreadsOutOfMemory, WhatABackgroundJobThrowsGoesToWaitOnce) {
    EXPECT_EQ(InChildProcess([]() -> std::string {
                  BackgroundJob job([](const BackgroundJob&) { throw std::runtime_error("broken"); });
                  try {
                      job.Wait();
                      return "Wait threw nothing";
                  } catch (const std::runtime_error& e) {
                      if (std::string(e.what()) != "broken") return "Wait threw another failure";
                  }
                  job.Wait();  // thrown once
                  // Stopped and dropped: its failure goes nowhere.
                  BackgroundJob stopped([](const BackgroundJob&) { throw std::bad_alloc(); });
                  return {};
              }),
              "");
}

TEST_F(ThreadsOutOfMemory, ABackgroundJobWithoutMemoryForAThreadRunsOnTheCallersThread) {
    EXPECT_EQ(InChildProcess([]() -> std::string {
                  std::thread::id ranOn;
                  ReplacedNew::FailNth(0);
                  try {
                      BackgroundJob job([&](const BackgroundJob&) { ranOn = std::this_thread::get_id(); });
                      ReplacedNew::FailNone();
                      job.Wait();
                  } catch (const std::bad_alloc&) {
                      return "the job was not made";
                  }
                  return ranOn == std::this_thread::get_id() ? "" : "the work did not run here";
              }),
              "");
}

// Wherever memory for a worker thread runs out, ForEach does every chunk
// once, or throws having done none, and no chunk runs after it returned; the
// object serves the next round whole.
TEST_F(ThreadsOutOfMemory, ParallelChunksWithoutMemoryForAThreadDoTheRoundOrNone) {
    constexpr std::size_t Items = 8000;
    int failed = 0;
    for (long nth = 0; nth < 24; ++nth) {
        const std::string told = InChildProcess([&]() -> std::string {
            ParallelChunks workers;
            std::atomic<std::size_t> done{0};
            const auto count = [&](std::size_t, std::size_t begin, std::size_t end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                done += end - begin;
            };
            bool threw = false;
            ReplacedNew::FailNth(nth);
            try {
                workers.ForEach(Items, 1000, count);
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            ReplacedNew::FailNone();
            const std::size_t atReturn = done;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            if (done != atReturn) return "chunks ran after ForEach returned";
            if (atReturn != (threw ? 0 : Items)) return std::to_string(atReturn) + " items done";
            done = 0;
            workers.ForEach(Items, 1000, count);
            if (done != Items) return "the next round did " + std::to_string(done.load()) + " items";
            return threw ? "threw" : "";
        });
        if (told == "threw")
            ++failed;
        else
            EXPECT_EQ(told, "") << "allocation " << nth << " failed";
    }
    EXPECT_GT(failed, 0) << "no allocation that ForEach makes failed";
}

// A write that fails on the writer's thread, where not even its failure can
// be described for want of memory, fails the save.
TEST_F(ThreadsOutOfMemory, AWriteThatFailsOnTheWritersThreadFailsTheSave) {
    const fs::path path = m_Folder / "out.txt";
    const std::string block(1 << 16, 'x');
    EXPECT_EQ(InChildProcess([&] {
                  return SaveFailingOnOtherThreads(path, [&](AtomicFile& file) {
                      BackgroundWriter out(file, block.size());
                      for (int i = 0; i < 64; ++i) {
                          out.Buffer() += block;
                          out.Filled();
                      }
                      out.Finish();
                  });
              }),
              "")
        << "blocks";
    // Fewer items than make two chunks: formatted on this thread, written on
    // the writer's.
    EXPECT_EQ(InChildProcess([&] {
                  return SaveFailingOnOtherThreads(path, [&](AtomicFile& file) {
                      WriteFormatted(file, 30000, [&](std::string& out, std::size_t) { out.append(block, 0, 40); });
                  });
              }),
              "")
        << "formatted items";
}

// The import log written on a thread of its own that cannot have memory: the
// log stays as it was and the "Open File" box says why.
TEST_F(ThreadsOutOfMemory, AnImportLogThatCannotBeWrittenOnItsThreadIsReported) {
    ProgramFolder::SetPath(m_Folder);
    const fs::path path = m_Folder / "ImportError.log";
    std::ofstream(path) << "old";
    const std::string told = InChildProcess([&]() -> std::string {
        RecordingDesktop desktop;
        cErrorLog log(desktop);
        for (int i = 0; i < 1000; ++i) log.Add(0, ErrorType::Information, "entry " + std::to_string(i));
        ReplacedNew::FailOnOtherThreads(true);
        bool written = true;
        {
            ImportReport::BackgroundLog background(log);
            written = background.Finish(desktop);
        }
        ReplacedNew::FailNone();
        if (written) return "the log was written";
        if (FolderContents::ReadAll(path) != "old") return "the log was changed";
        const std::string expected = "Error Writing File " + path.string() + ", Out Of Memory     ";
        if (desktop.Boxes.size() != 1 || desktop.Boxes[0].Text != expected || desktop.Boxes[0].Title != "Open File")
            return "no box that says why";
        return {};
    });
    ProgramFolder::SetPath({});
    EXPECT_EQ(told, "");
}

// A job that reads a trace but cannot be noted among its readers would read
// on while the trace changes: it is stopped before the failure is thrown.
TEST_F(ThreadsOutOfMemory, AReaderThatCannotBeNotedIsStopped) {
    EXPECT_EQ(InChildProcess([]() -> std::string {
                  TraceReaders readers;
                  std::atomic<bool> ended{false};
                  const auto job = std::make_shared<BackgroundJob>([&](const BackgroundJob& self) {
                      while (!self.Stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                      ended = true;
                  });
                  ReplacedNew::FailNth(0);
                  try {
                      readers.Add(job);
                      ReplacedNew::FailNone();
                      return "the job was noted";
                  } catch (const std::bad_alloc&) {
                      ReplacedNew::FailNone();
                  }
                  const bool stopped = ended;
                  job->Stop();
                  return stopped ? "" : "the job reads on";
              }),
              "");
}

}  // namespace
