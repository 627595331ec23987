#pragma once

// What the receive benchmark's parts share: the clock, and starting this benchmark again in the
// other network namespace to send from there.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Starts this benchmark in `peerNamespace` with `arguments`; its standard output goes to
// `output` when that is a descriptor.
inline pid_t startInNamespace(const char* peerNamespace, std::vector<std::string> arguments,
                              int output = -1) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    arguments.insert(arguments.begin(), {"ip", "netns", "exec", peerNamespace, self});
    const pid_t child = ::fork();
    if (child == 0) {
        if (output >= 0)
            ::dup2(output, STDOUT_FILENO);
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execvp("ip", argv.data());
        ::_exit(127);
    }
    return child;
}

// Watches the file that socat writes what it receives into until `finished(last growth)` says
// so, then ends socat and removes the file: how many bytes it took, and when the last came.
struct SocatTaken {
    std::uintmax_t bytes = 0;
    Clock::time_point last;
};

template <typename Finished>
SocatTaken socatTaken(pid_t socat, const std::filesystem::path& file, Finished finished,
                      std::chrono::milliseconds interval) {
    std::uintmax_t size = 0;
    auto last = Clock::now();
    while (!finished(last)) {
        std::error_code error;
        const auto now = std::filesystem::file_size(file, error);
        if (!error && now != size) {
            size = now;
            last = Clock::now();
        }
        std::this_thread::sleep_for(interval);
    }
    ::kill(socat, SIGTERM);
    ::waitpid(socat, nullptr, 0);
    std::filesystem::remove(file);
    return {size, last};
}

} // namespace bench
