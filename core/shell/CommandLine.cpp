/*
 * Answers the command line in two steps: every argument is read first, and only then is anything
 * printed to `out`. One unknown argument therefore refuses the whole line, even after a valid
 * "--help". The exit code also tells whether the answer could be written.
 */
#include "core/shell/CommandLine.h"

#include <string_view>

namespace quillet {
namespace {

constexpr std::string_view kProgram = "quillet";

std::string_view programName(int argc, const char* const argv[]) {
    // A caller may start a program with no argv[0] or an empty one; the fixed name then stands in
    // for it.
    if (argc < 1 || argv[0] == nullptr || *argv[0] == '\0') {
        return kProgram;
    }
    const std::string_view path = argv[0];
    const auto slash = path.rfind('/');
    // "/usr/bin/quillet" gives "quillet". The view points into argv or the constant, so nothing is
    // copied.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void printHelp(std::ostream& out, std::string_view name) {
    out << "Usage: " << name << " [--help | --version]\n"
        << "\n"
           "Quillet lives in the desktop's tray and sends short text messages to other\n"
           "computers of the local network, one UDP datagram each; it also steers the\n"
           "network gateway's dial-up link. Started without options, it puts its icon in\n"
           "the tray, and its menus do the rest.\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help and exit\n"
           "  -v, --version  show the version and exit\n"
           "\n"
           "Settings: the .ini file beside the executable, named after it; when that folder\n"
           "cannot be written, $XDG_CONFIG_HOME/quillet/quillet.ini\n"
           "(~/.config/quillet/quillet.ini).\n";
}

} // namespace

std::optional<int> answerCommandLine(int argc, const char* const argv[], std::ostream& out,
                                     std::ostream& err) {
    const std::string_view name = programName(argc, argv);
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--version" || argument == "-v") {
            version = true;
        } else {
            err << name << ": unknown argument '" << argument << "'\n"
                << "Try '" << name << " --help' for more information.\n";
            return kUsageError;
        }
    }
    // Help wins when both options are given, in either order.
    if (help) {
        printHelp(out, name);
    } else if (version) {
        out << "Quillet " << QUILLET_VERSION << "\n";
    } else {
        return std::nullopt;
    }
    // A buffered stream may meet a write error only when flushed, so the state is tested after
    // this; a full disk then gives 1 instead of 0.
    out.flush();
    return out ? 0 : 1;
}

} // namespace quillet
