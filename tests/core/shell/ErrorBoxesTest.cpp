/*
 * Tests that ErrorBoxes shows an error text once while its box is on screen, and again after the
 * box has closed. The fixture replaces the main thread with a queue of jobs and the screen with a
 * list of opened texts. A report puts its work on the queue, runQueue runs it, and the callback
 * that shows a box runs the queue again before it returns, so boxes can nest. Nothing is shown
 * until a test calls runQueue.
 */
#include "core/shell/ErrorBoxes.h"
#include "core/shell/ErrorText.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

std::exception_ptr error(const char* text) {
    return std::make_exception_ptr(std::runtime_error(text));
}

// The main thread's queue and the screen: a box stays open until the test closes it, and while
// it is open the queue goes on running, as a modal box's own loop does.
class Screen : public testing::Test {
protected:
    std::deque<std::function<void()>> queue;
    std::vector<std::string> opened;
    std::function<void()> whileOpen; // what happens while the next box is open
    quillet::ErrorBoxes boxes{[this](std::function<void()> job) { queue.push_back(job); },
                              [this](std::exception_ptr shown) {
                                  opened.push_back(quillet::messageOf(shown));
                                  // Cleared before it is called, so a second box opened inside
                                  // this one does not run it again.
                                  if (auto during = std::exchange(whileOpen, nullptr))
                                      during();
                                  runQueue();
                              }};

    void runQueue() {
        while (!queue.empty()) {
            auto job = std::move(queue.front());
            // The job leaves the queue before it runs, because a job that opens a box enters
            // runQueue again and would otherwise find itself at the front.
            queue.pop_front();
            job();
        }
    }
};

} // namespace

// The socket text is reported 102 times before its box closes: twice up front and 100 times while
// it is open. It opens one box, and the other text opens a second inside it, which makes two
// entries.
TEST_F(Screen, SameTextShowsOnceWhileOnScreenAndAgainOnceClosed) {
    whileOpen = [this] {
        for (int i = 0; i < 100; ++i)
            boxes.report(error("Socket Error # 113\r\nNo route to host"));
        boxes.report(error("Not all bytes sent."));
    };
    boxes.report(error("Socket Error # 113\r\nNo route to host"));
    boxes.report(error("Socket Error # 113\r\nNo route to host")); // queued, not yet shown
    runQueue();
    EXPECT_EQ(opened, (std::vector<std::string>{"Socket Error # 113\r\nNo route to host",
                                                "Not all bytes sent."}));

    boxes.report(error("Socket Error # 113\r\nNo route to host"));
    runQueue();
    EXPECT_EQ(opened.size(), 3u) << "the box was closed, so the same text shows again";
}

TEST_F(Screen, BoxThatFailsToShowIsNotThoughtOnScreen) {
    bool fail = true;
    quillet::ErrorBoxes failing{[this](std::function<void()> job) { queue.push_back(job); },
                                [&](std::exception_ptr shown) {
                                    // Only the first call throws, since the exchange clears the
                                    // flag at once. If the text still counted as on screen after
                                    // that, the second report would be swallowed and the list
                                    // would stay empty.
                                    if (std::exchange(fail, false))
                                        throw std::runtime_error("no display");
                                    opened.push_back(quillet::messageOf(shown));
                                }};
    failing.report(error("Package Size Too Big."));
    EXPECT_THROW(runQueue(), std::runtime_error);
    failing.report(error("Package Size Too Big."));
    runQueue();
    EXPECT_EQ(opened, std::vector<std::string>{"Package Size Too Big."});
}
