#include "core/settings/ReplacementFile.h"

#include "core/settings/FileDescriptor.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/uio.h>
#include <system_error>
#include <unistd.h>

namespace quillet {
namespace {

[[noreturn]] void fail(const std::string& what, int error = errno) {
    throw std::system_error(error, std::generic_category(), what);
}

// A symbolic link stays a link: the file it points to is the one replaced.
std::string resolveLink(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string resolved(real);
            std::free(real);
            return resolved;
        }
    }
    return path;
}

std::string uniqueName(const std::string& base) {
    static std::atomic<unsigned> counter{0};
    return "." + base + "." + std::to_string(::getpid()) + "." + std::to_string(++counter) + ".tmp";
}

} // namespace

// On Linux the temporary file has no name until commit, where the system allows, so a killed
// process leaves nothing behind; the rename replaces the old file in one step.
struct ReplacementFile::Parts {
    explicit Parts(const std::string& target);
    ~Parts();
    void commit(const std::vector<std::string_view>& contents, bool durable);
    void openTemporary(unsigned mode);
    void nameTemporary();
    void discardTemporary() noexcept;
    void writeAll(const std::vector<std::string_view>& contents, const std::string& path);

    std::string folder_;
    std::string name_;
    std::string temporaryName_; // empty while the temporary file has no name
    FileDescriptor folderFd_;
    FileDescriptor fd_;
    bool anonymous_ = false;
    bool committed_ = false;
};

ReplacementFile::ReplacementFile(const std::string& target)
    : parts_(std::make_unique<Parts>(target)) {}

ReplacementFile::~ReplacementFile() = default;

void ReplacementFile::commit(const std::vector<std::string_view>& contents, bool durable) {
    parts_->commit(contents, durable);
}

ReplacementFile::Parts::Parts(const std::string& target) {
    const std::string path = resolveLink(target);
    const auto slash = path.rfind('/');
    folder_ = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name_.empty()) {
        fail(path, EISDIR);
    }

    unsigned mode = 0666;
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists) {
        if (S_ISDIR(info.st_mode)) {
            fail(path, EISDIR);
        }
        // A file the user made read-only stays as it is, although the folder would let a
        // rename replace it.
        if (::access(path.c_str(), W_OK) != 0) {
            fail(path);
        }
        mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        fail(path);
    }

    folderFd_.reset(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd_.valid()) {
        fail(folder_);
    }
    try {
        openTemporary(mode);
        if (exists) {
            // The umask does not apply to a file that is already there; its mode carries over.
            if (::fchmod(fd_.get(), mode) != 0) {
                fail(path);
            }
            // Only root can hand the file back to its owner; anyone else makes it their own,
            // as any program that replaces a file does.
            if ((info.st_uid != ::geteuid() || info.st_gid != ::getegid()) && ::geteuid() == 0) {
                if (::fchown(fd_.get(), info.st_uid, info.st_gid) != 0) {
                    fail(path);
                }
            }
        }
    } catch (...) {
        discardTemporary();
        throw;
    }
}

void ReplacementFile::Parts::openTemporary(unsigned mode) {
    fd_.reset(::openat(folderFd_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (fd_.valid()) {
        anonymous_ = true;
        return;
    }
    // Some file systems have no unnamed files; a named one it is, removed again unless
    // the commit renames it.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        fail(folder_);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = uniqueName(name_);
        fd_.reset(::openat(folderFd_.get(), candidate.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (fd_.valid()) {
            temporaryName_ = candidate;
            return;
        }
        if (errno != EEXIST) {
            fail(folder_);
        }
    }
    fail(folder_, EEXIST);
}

void ReplacementFile::Parts::nameTemporary() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = uniqueName(name_);
        if (::linkat(AT_FDCWD, self.c_str(), folderFd_.get(), candidate.c_str(),
                     AT_SYMLINK_FOLLOW) == 0) {
            temporaryName_ = candidate;
            return;
        }
        if (errno != EEXIST) {
            fail(folder_);
        }
    }
    fail(folder_, EEXIST);
}

void ReplacementFile::Parts::writeAll(const std::vector<std::string_view>& contents,
                                      const std::string& path) {
    std::vector<iovec> batch;
    std::size_t next = 0;
    std::size_t offset = 0; // into contents[next], after a write that stopped inside it
    while (next < contents.size()) {
        batch.clear();
        for (std::size_t i = next; i < contents.size() && batch.size() < IOV_MAX; ++i) {
            const std::string_view piece = i == next ? contents[i].substr(offset) : contents[i];
            batch.push_back(iovec{const_cast<char*>(piece.data()), piece.size()});
        }
        const ssize_t written = ::writev(fd_.get(), batch.data(), static_cast<int>(batch.size()));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(path);
        }
        auto left = static_cast<std::size_t>(written);
        while (next < contents.size() && left >= contents[next].size() - offset) {
            left -= contents[next].size() - offset;
            offset = 0;
            ++next;
        }
        offset += left;
    }
}

void ReplacementFile::Parts::commit(const std::vector<std::string_view>& contents, bool durable) {
    if (committed_ || !fd_.valid()) {
        throw std::logic_error("ReplacementFile committed twice");
    }
    const std::string path = folder_ + "/" + name_;
    writeAll(contents, path);
    if (::fsync(fd_.get()) != 0) {
        fail(path);
    }
    if (anonymous_) {
        nameTemporary();
    }
    if (::renameat(folderFd_.get(), temporaryName_.c_str(), folderFd_.get(), name_.c_str()) != 0) {
        fail(path);
    }
    temporaryName_.clear();
    committed_ = true;
    if (durable && ::fsync(folderFd_.get()) != 0) {
        fail(folder_);
    }
}

ReplacementFile::Parts::~Parts() {
    discardTemporary();
}

void ReplacementFile::Parts::discardTemporary() noexcept {
    if (!temporaryName_.empty()) {
        ::unlinkat(folderFd_.get(), temporaryName_.c_str(), 0);
        temporaryName_.clear();
    }
}

} // namespace quillet
