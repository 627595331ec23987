/*
 * Calls answerCommandLine with made-up argument lists and checks its three results together: the
 * exit code, the normal output and the error output. No exit code means that the program should go
 * on and start; 0 follows help or version, and kUsageError a refused argument. Each test goes
 * through answer(), which builds the argument array and captures both streams.
 */
#include "core/shell/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quillet {
namespace {

struct Answer {
    std::optional<int> exitCode;
    std::string out;
    std::string err;
};

Answer answer(std::vector<const char*> argv) {
    std::ostringstream out;
    std::ostringstream err;
    const int argc = static_cast<int>(argv.size());
    // Added after argc is taken, so the null ends the array as in main without being counted. An
    // empty list thus gives argc 0 and a null argv[0].
    argv.push_back(nullptr);
    const std::optional<int> exitCode = answerCommandLine(argc, argv.data(), out, err);
    return {exitCode, out.str(), err.str()};
}

TEST(CommandLine, WithoutArgumentsTheProgramStartsAndNothingIsPrinted) {
    for (const auto& argv :
         {std::vector<const char*>{"/usr/bin/quillet"}, std::vector<const char*>{}}) {
        const Answer a = answer(argv);
        EXPECT_EQ(a.exitCode, std::nullopt);
        EXPECT_EQ(a.out, "");
        EXPECT_EQ(a.err, "");
    }
}

TEST(CommandLine, HelpAndVersionArePrintedAndEndTheProgram) {
    struct Case {
        std::vector<const char*> argv;
        std::string firstLine;
    };
    // The usage line takes its name from the last part of argv[0], so ./my-quillet shows as
    // my-quillet, while the version line is the same for any name. With both options given, help
    // wins even when it comes second.
    const Case cases[] = {
        {{"/usr/bin/quillet", "--version"}, "Quillet " QUILLET_VERSION},
        {{"quillet", "-v"}, "Quillet " QUILLET_VERSION},
        {{"/usr/bin/quillet", "--help"}, "Usage: quillet [--help | --version]"},
        {{"./my-quillet", "-h"}, "Usage: my-quillet [--help | --version]"},
        {{"quillet", "--version", "--help"}, "Usage: quillet [--help | --version]"},
    };
    for (const Case& c : cases) {
        const Answer a = answer(c.argv);
        EXPECT_EQ(a.exitCode, 0) << c.argv[1];
        EXPECT_EQ(a.out.substr(0, a.out.find('\n')), c.firstLine) << c.argv[1];
        EXPECT_EQ(a.err, "") << c.argv[1];
    }
}

TEST(CommandLine, AnyOtherArgumentIsRefusedWithAShortMessage) {
    // Qt's own options among them: the program does not take them.
    const std::vector<std::vector<const char*>> cases = {
        {"quillet", "-platform", "offscreen"},
        {"quillet", "--style=fusion"},
        {"quillet", "notes.txt"},
        {"quillet", "--help", "-x"},
        {"quillet", ""},
        {"quillet", "--"},
    };
    for (const auto& argv : cases) {
        const Answer a = answer(argv);
        // The message names the first argument that is not accepted: -platform and not offscreen,
        // but -x where a valid --help stands before it. That --help prints nothing then, as the
        // empty output shows.
        const std::string refused =
            argv[1][0] == '\0' || std::string(argv[1]) != "--help" ? argv[1] : argv[2];
        EXPECT_EQ(a.exitCode, kUsageError) << refused;
        EXPECT_EQ(a.out, "") << refused;
        EXPECT_EQ(a.err, "quillet: unknown argument '" + refused +
                             "'\nTry 'quillet --help' for more information.\n");
    }
}

} // namespace
} // namespace quillet
