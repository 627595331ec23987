#include "core/settings/ReplacementFile.h"

#include "core/settings/TemporaryName.h"
#include "core/shell/FileDescriptor.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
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

// A symbolic link to a file stays a link: the file it points to is the one replaced. A link
// to anything else (a device, a pipe) is itself replaced, never what it points to.
std::string resolveLink(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
        ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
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
    return temporary_name::make(base, static_cast<unsigned long>(::getpid()), ++counter);
}

bool processEnded(unsigned long process) {
    const auto pid = static_cast<pid_t>(process);
    return pid > 0 && static_cast<unsigned long>(pid) == process && ::kill(pid, 0) != 0 &&
           errno == ESRCH;
}

// What the folder refuses to a new file while an existing one may still be written: no right
// to add files, or a read-only file system with the file mounted writable on top of it (a
// container's configuration file, say).
bool folderRefuses(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

} // namespace

// On Linux the temporary file has no name until commit, where the system allows, so a killed
// process leaves nothing behind; the rename replaces the old file in one step. In a folder that
// takes no new file, an existing file that may be written is written in place instead.
struct ReplacementFile::Parts {
    explicit Parts(const std::string& target);
    ~Parts();
    void commit(const std::vector<std::string_view>& contents, bool durable);
    void openTemporary(unsigned mode);
    void openInPlace(const std::string& path);
    void keepOwnerAndMode(const struct stat& old, const std::string& path);
    void removeLeftovers() noexcept;
    void nameTemporary();
    void discardTemporary() noexcept;
    void writeAll(const std::vector<std::string_view>& contents, const std::string& path);
    void commitInPlace(const std::vector<std::string_view>& contents, const std::string& path);

    std::string folder_;
    std::string name_;
    std::string temporaryName_; // empty while the temporary file has no name
    FileDescriptor folderFd_;
    FileDescriptor fd_;
    bool anonymous_ = false;
    bool inPlace_ = false;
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

    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        fail(path);
    }
    if (exists && S_ISDIR(info.st_mode)) {
        fail(path, EISDIR);
    }
    // Only an ordinary file has contents, a mode and an owner worth keeping; a pipe or a device
    // in its place is replaced by a new file.
    const bool file = exists && S_ISREG(info.st_mode);
    // A file the user made read-only stays as it is, although the folder would let a rename
    // replace it.
    if (file && ::access(path.c_str(), W_OK) != 0) {
        fail(path);
    }

    folderFd_.reset(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd_.valid()) {
        fail(folder_);
    }
    removeLeftovers();
    try {
        openTemporary(file ? info.st_mode & 07777 : 0666);
    } catch (const std::system_error& error) {
        if (!file || !folderRefuses(error.code().value())) {
            throw;
        }
        openInPlace(path);
        return;
    }
    if (file) {
        try {
            keepOwnerAndMode(info, path);
        } catch (...) {
            discardTemporary();
            throw;
        }
    }
}

// The umask does not apply to a file that is already there; its mode carries over. The owner
// comes first, as a change of owner clears the set-user and set-group bits. Only root can hand
// the file back to another user, and anyone only to a group of their own: what cannot be kept
// is left as any program that replaces a file leaves it.
void ReplacementFile::Parts::keepOwnerAndMode(const struct stat& old, const std::string& path) {
    struct stat made {};
    if (::fstat(fd_.get(), &made) == 0 &&
        (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
        if (::fchown(fd_.get(), old.st_uid, old.st_gid) != 0) {
            (void)::fchown(fd_.get(), static_cast<uid_t>(-1), old.st_gid);
        }
    }
    if (::fchmod(fd_.get(), old.st_mode & 07777) != 0) {
        fail(path);
    }
}

void ReplacementFile::Parts::openInPlace(const std::string& path) {
    fd_.reset(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd_.valid()) {
        fail(path);
    }
    struct stat info {};
    if (::fstat(fd_.get(), &info) != 0) {
        fail(path);
    }
    if (!S_ISREG(info.st_mode)) {
        fail(path, EINVAL);
    }
    inPlace_ = true;
}

// Temporary files of saves whose process has ended (killed midway, or the machine went down);
// those of a save that is still going on stay. Quiet: what cannot be removed stays.
void ReplacementFile::Parts::removeLeftovers() noexcept {
    const int listFd = ::dup(folderFd_.get());
    if (listFd < 0) {
        return;
    }
    DIR* const folder = ::fdopendir(listFd);
    if (folder == nullptr) {
        ::close(listFd);
        return;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const auto process = temporary_name::owner(entry->d_name, name_);
        if (process && processEnded(*process)) {
            ::unlinkat(folderFd_.get(), entry->d_name, 0);
        }
    }
    ::closedir(folder);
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
    if (inPlace_) {
        commitInPlace(contents, path);
        committed_ = true;
        return;
    }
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

// Not in one step: a crash midway leaves a mix of old and new. The room for a longer file is
// taken first, so that a full disk refuses the save before the old contents are touched; a
// shorter one is cut to its length last. Always on the disk before it returns.
void ReplacementFile::Parts::commitInPlace(const std::vector<std::string_view>& contents,
                                           const std::string& path) {
    off_t length = 0;
    for (const std::string_view piece : contents) {
        length += static_cast<off_t>(piece.size());
    }
    struct stat info {};
    if (::fstat(fd_.get(), &info) != 0) {
        fail(path);
    }
    if (length > info.st_size) {
        const int error = ::posix_fallocate(fd_.get(), info.st_size, length - info.st_size);
        if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
            fail(path, error);
        }
    }
    writeAll(contents, path);
    if (::ftruncate(fd_.get(), length) != 0 || ::fsync(fd_.get()) != 0) {
        fail(path);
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
