#pragma once

#include "core/settings/FileDescriptor.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// New contents for a file, prepared beside it and put in its place by one rename, so that
// whoever reads the file, also after a crash or a kill at any moment, finds either the old
// contents whole or the new ones whole.
//
// The constructor makes the temporary file, which is where a folder that cannot be written
// shows; on Linux the file has no name until commit, so a killed process leaves nothing
// behind. Failures throw std::system_error. Dropping the object without commit discards it.
class ReplacementFile final {
public:
    explicit ReplacementFile(const std::string& target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Writes the contents, piece after piece, and renames them into place; once only. The data
    // always reaches the disk before the rename, or a crash could leave an empty file behind the
    // new name; `durable` also syncs the folder, so that the rename itself survives a crash.
    void commit(const std::vector<std::string_view>& contents, bool durable);

private:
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

} // namespace quillet
