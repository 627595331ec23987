/*
 * Kills a process in the middle of repeated saves and checks that the settings file is still
 * whole. Two forms of different content are first saved to reference files, and one timed save
 * sets the range of the random delays. In each round a forked child alternates between the two
 * forms on the same path until the parent kills it. The parent then compares the bytes left behind
 * with both references.
 */
#include "core/settings/SendFormSettings.h"

#include "tests/core/settings/FakeSendForm.h"
#include "tests/core/settings/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quillet {
namespace {

using testing::FakeSendForm;
using testing::readBytes;

// Each item carries its index, so items differ from one another. With 400 items the texts come to
// about 880 kB, with 300 to about 660 kB, which makes a save long enough to be hit midway and
// gives the two files different lengths.
void fillForm(FakeSendForm& form, char letter, int items) {
    form.setBounds(letter, letter, letter, letter);
    for (int i = 0; i < items; ++i) {
        form.hosts.addLoaded(std::to_string(i) + std::string(1500, letter));
        form.messages.addLoaded(std::string(700, letter) + std::to_string(i));
    }
}

// A process killed at any moment of a save leaves the file as one of the two wholes it
// was switching between, never a mix and never empty.
TEST(InterruptedSave, KilledSaveLeavesOldOrNewFileWhole) {
    testing::TempDir dir;
    const std::string path = dir.file("quillet.ini");
    FakeSendForm first;
    FakeSendForm second;
    fillForm(first, 'a', 400);
    fillForm(second, 'b', 300);
    first.save(dir.file("first.ref"));
    second.save(dir.file("second.ref"));
    const std::string firstBytes = readBytes(dir.file("first.ref"));
    const std::string secondBytes = readBytes(dir.file("second.ref"));
    // If both files were equal, a mix of them could not be recognised.
    ASSERT_NE(firstBytes, secondBytes);

    const auto started = std::chrono::steady_clock::now();
    first.save(path);
    const auto saveTime = std::chrono::steady_clock::now() - started;
    // Three save lengths let the kill land in different saves and at different points. The added 1
    // keeps the modulo below from dividing by zero.
    const auto window =
        std::chrono::duration_cast<std::chrono::microseconds>(saveTime * 3).count() + 1;

    std::random_device seed;
    const unsigned seedValue = seed();
    std::mt19937 random(seedValue);
    SCOPED_TRACE("seed " + std::to_string(seedValue));
    int foundFirst = 0;
    int foundSecond = 0;
    for (int round = 0; round < 30; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // Told after its first save, the parent kills it somewhere inside the next ones.
            second.save(path);
            if (::write(ready[1], "r", 1) != 1) {
                ::_exit(1);
            }
            // The child ends by itself after 30 seconds, so it does not run on if the parent fails
            // before the kill.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < giveUp) {
                first.save(path);
                second.save(path);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char signal = 0;
        // The read blocks until the child has saved once. If the child dies first, the pipe closes
        // and the read returns 0, which fails the round.
        ASSERT_EQ(::read(ready[0], &signal, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % window));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Proves that the signal ended the child, and not its own exit.
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string bytes = readBytes(path);
        const bool isFirst = bytes == firstBytes;
        const bool isSecond = bytes == secondBytes;
        ASSERT_TRUE(isFirst || isSecond) << "round " << round << ": " << bytes.size() << " bytes";
        foundFirst += isFirst;
        foundSecond += isSecond;
    }
    std::cout << "[          ] one save takes " << window / 3
              << " us; killed saves left the first file " << foundFirst << " times, the second "
              << foundSecond << " times\n";
}

} // namespace
} // namespace quillet
