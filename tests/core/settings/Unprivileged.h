#pragma once

#include <functional>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quillet::testing {

// Root may write anywhere, so as root the work runs in a child that has become "nobody" first
// (with `groups` as its supplementary groups); as anyone else, in this process. Gives the work's
// result, kNoPrivilegeDrop when the child could not become "nobody".
inline constexpr uid_t kNobody = 65534;
inline constexpr int kNoPrivilegeDrop = 99;

inline int runUnprivileged(const std::function<int()>& work,
                           const std::vector<gid_t>& groups = {}) {
    if (::geteuid() != 0) {
        return work();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(kNobody) != 0 ||
            ::setuid(kNobody) != 0) {
            ::_exit(kNoPrivilegeDrop);
        }
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace quillet::testing
