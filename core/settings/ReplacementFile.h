#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// New contents for a file, prepared beside it and put in its place in one step, so that whoever
// reads the file, also after a crash or a kill at any moment, finds either the old contents whole
// or the new ones whole.
//
// The constructor makes the temporary file, which is where a folder that cannot be written
// shows; so does a file that is there but read-only, which stays as it is. Failures throw
// std::system_error. Dropping the object without commit discards it. Each system has its own
// (ReplacementFile_posix.cpp, ReplacementFile_win32.cpp).
class ReplacementFile final {
public:
    explicit ReplacementFile(const std::string& target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Writes the contents, piece after piece, and puts them in place; once only. The data
    // always reaches the disk before the replace, or a crash could leave an empty file behind the
    // name; `durable` also makes the replace itself survive a crash.
    void commit(const std::vector<std::string_view>& contents, bool durable);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace quillet
