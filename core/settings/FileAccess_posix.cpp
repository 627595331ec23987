#include "core/settings/FileAccess.h"

#include "core/shell/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet::file_access {

ReadResult readWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    // Without O_NONBLOCK a pipe would keep the open waiting for a writer, for ever.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        switch (errno) {
        case ENOENT:
        case ENOTDIR:
            return ReadResult::Missing;
        case ENXIO: // a socket, or a device with nothing behind it
            return ReadResult::Ignored;
        default:
            return ReadResult::Unreadable;
        }
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return ReadResult::Unreadable;
    }
    if (!S_ISREG(info.st_mode) || info.st_size > static_cast<off_t>(kLargestSettingsFile)) {
        return ReadResult::Ignored;
    }
    // Read straight into place; the size is a hint only, the file may change meanwhile. One
    // byte beyond the largest shows a file that has grown past it.
    std::size_t used = 0;
    bytes.resize(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 1);
    for (;;) {
        if (used == bytes.size()) {
            bytes.resize(std::min(bytes.size() * 2, kLargestSettingsFile + 1));
        }
        const ssize_t count = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            bytes.clear();
            return ReadResult::Unreadable;
        }
        used += static_cast<std::size_t>(count);
        if (used > kLargestSettingsFile) {
            bytes.clear();
            return ReadResult::Ignored;
        }
        if (count == 0) {
            bytes.resize(used);
            return ReadResult::Read;
        }
    }
}

std::string fullPath(const std::string& path) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

} // namespace quillet::file_access
