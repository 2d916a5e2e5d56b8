// The main-thread executor: posts from any thread run on the main thread at the next frame; worker
// jobs start by game time on the worker thread and what they post lands on a frame that does not
// depend on thread timing.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "kits/adnet/main_thread_executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace cr;

namespace {

TEST(Executor, ActionsFromAnyThreadRunOnTheMainThreadAtTheNextFrame) {
    World w;
    auto exec = sharedExecutor(w);
    const auto mainId = std::this_thread::get_id();
    std::vector<std::pair<uint64_t, std::thread::id>> ran;
    std::thread other([&] { exec->post([&] { ran.push_back({w.time().frameCount, std::this_thread::get_id()}); }); });
    other.join();
    w.tick(0.1);  // frame 1
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].first, 1u);
    EXPECT_EQ(ran[0].second, mainId);

    // Posted by an action, or during a frame: the frame after.
    exec->post([&] { exec->post([&] { ran.push_back({w.time().frameCount, std::this_thread::get_id()}); }); });
    w.tick(0.1);  // frame 2 runs the outer action
    EXPECT_EQ(ran.size(), 1u);
    w.tick(0.1);  // frame 3 runs the inner one
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[1].first, 3u);
}

TEST(Executor, WorkerJobsStartByGameTimeAndTheirPostsRunTheFrameAfter) {
    struct Case { double due; uint64_t jobFrame; uint64_t postFrame; };
    // Frames of 0.1 s: frame k starts at unscaled time 0.1·k.
    const Case cases[] = {{0.0, 1, 2}, {0.25, 3, 4}, {0.3, 3, 4}, {1.0, 10, 11}};
    for (const Case& c : cases) {
        World w;
        auto exec = sharedExecutor(w);
        std::atomic<bool> onWorker{false};
        std::atomic<bool> ran{false};
        uint64_t postFrame = 0;
        exec->runOnWorker(c.due, [&, raw = exec.get()] {
            onWorker = raw->onWorkerThread();
            ran = true;
            raw->post([&] { postFrame = w.time().frameCount; });
        });
        for (uint64_t frame = 1; frame <= 15; ++frame) {
            w.tick(0.1);
            // Not released before its frame; finished by the frame after, whatever the threads do.
            if (frame < c.jobFrame) EXPECT_FALSE(ran) << "due " << c.due << " frame " << frame;
            if (frame > c.jobFrame) EXPECT_TRUE(ran) << "due " << c.due << " frame " << frame;
        }
        EXPECT_TRUE(onWorker) << "due " << c.due;
        EXPECT_EQ(postFrame, c.postFrame) << "due " << c.due;
        EXPECT_EQ(exec->pendingJobs(), 0u);
    }
}

TEST(Executor, JobsRunOneAtATimeInTheOrderAsked) {
    World w;
    auto exec = sharedExecutor(w);
    std::vector<int> order;  // written only by the worker, read after the frames
    for (int i = 0; i < 50; ++i) exec->runOnWorker(0.0, [&order, i] { order.push_back(i); });
    w.tick(0.1);
    w.tick(0.1);
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
}

TEST(Executor, AMissingReferenceInAnActionIsLoggedAndTheOthersStillRun) {
    installLog(true);
    logCapture().clear();
    World w;
    auto exec = sharedExecutor(w);
    int ran = 0;
    exec->post([] { throw MissingReference("the screen is gone"); });
    exec->post([&] { ++ran; });
    w.tick(0.1);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(logCapture().contains("MissingReference: the screen is gone in an ad handler"));
}

TEST(Executor, OneExecutorPerWorldSharedAndRemovedWithItsLastHolder) {
    World w;
    const std::size_t before = w.systems().size();
    auto a = sharedExecutor(w);
    auto b = sharedExecutor(w);
    EXPECT_EQ(a, b);
    EXPECT_EQ(w.systems().size(), before + 1);
    World other;
    EXPECT_NE(sharedExecutor(other), a);
    a.reset();
    EXPECT_EQ(w.systems().size(), before + 1);
    b.reset();
    EXPECT_EQ(w.systems().size(), before);
}

}  // namespace
