/*
 * Runs the command line's version and unknown-argument answers through StdioStream into temporary
 * files and reads the files back to compare the bytes. It then gives the version request to a
 * stream on a full device and expects the failed write to show in the exit status.
 */
#include "app/StdioStream.h"

#include "core/shell/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using File = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

// Rewinding first matters because the stream has just been written and its position is at the end.
std::string contents(std::FILE* file) {
    std::rewind(file);
    std::string text;
    // The int keeps EOF apart from a byte of 0xFF, which a char could confuse with it.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text.push_back(static_cast<char>(c));
    return text;
}

// The command line's answers reach the C stream whole, and a write the system refuses is an
// exit status of 1 as with the standard streams.
TEST(StdioStream, CarriesTheCommandLinesAnswersAndReportsAFailedWrite) {
    const char* version[] = {"quillet", "--version"};
    const char* unknown[] = {"quillet", "-x"};
    File out(std::tmpfile(), &std::fclose);
    File err(std::tmpfile(), &std::fclose);
    ASSERT_TRUE(out && err);
    {
        // The streams end with this block, before the files beneath them are read back.
        StdioStream outStream(out.get());
        StdioStream errStream(err.get());
        EXPECT_EQ(quillet::answerCommandLine(2, version, outStream, errStream), 0);
        EXPECT_EQ(quillet::answerCommandLine(2, unknown, outStream, errStream),
                  quillet::kUsageError);
    }
    const std::string answer = contents(out.get());
    EXPECT_EQ(answer.rfind("Quillet ", 0), 0u) << answer;
    // The first line feed is also the last character, so the answer is one whole line.
    EXPECT_EQ(answer.find('\n'), answer.size() - 1) << answer;
    EXPECT_EQ(contents(err.get()), "quillet: unknown argument '-x'\n"
                                   "Try 'quillet --help' for more information.\n");

    // On Linux this device opens normally and refuses what is written with "no space left", so the
    // open succeeds and the failure comes later.
    File full(std::fopen("/dev/full", "w"), &std::fclose);
    ASSERT_TRUE(full);
    StdioStream fullStream(full.get());
    EXPECT_EQ(quillet::answerCommandLine(2, version, fullStream, fullStream), 1);
}

} // namespace
