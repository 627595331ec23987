#pragma once

#include "core/settings/IniDocument.h"
#include "core/settings/ReplacementFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// The settings store: opened on the file's path for one load or one save.
//
// Opening touches no file; the first operation reads the whole file, and later ones work on
// that copy. Writes and erases change the copy, and flush or close puts the whole new file in
// place in one step, so that a save reaches the disk complete or not at all. Whether the file
// can be written is settled at the first write or erase that changes something (which first
// makes the missing folders above the file), and fails with "Unable to write to <full path>"; a
// flush or close that cannot put the file in place fails likewise and leaves the previous file as
// it was. Dropping the store without close discards what was not committed. Reads never fail and
// never create the file; what is no settings file (a pipe, a device, a file of more than
// file_access::kLargestSettingsFile bytes) reads as no file, and a save replaces it. While the
// file is missing, the store starts from `startingFile` when one is given: it is only read.
class IniStore final {
public:
    explicit IniStore(std::string path, std::string startingFile = {});
    ~IniStore();
    IniStore(const IniStore&) = delete;
    IniStore& operator=(const IniStore&) = delete;

    const std::string& path() const { return path_; }

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    std::int32_t readInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;
    std::vector<std::string> readSectionValues(std::string_view section) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
    void writeBool(std::string_view section, std::string_view key, bool value);
    void eraseSection(std::string_view section);

    // Commits pending changes and makes sure the new file has reached the disk.
    void flush();
    // Commits pending changes; the store holds nothing afterwards.
    void close();

private:
    enum class FileState { Missing, Read, Unreadable };

    const IniDocument& document() const;
    IniDocument& documentForChange();
    void commit(bool durable);
    [[noreturn]] void failWrite() const;

    std::string path_;
    std::string startingFile_;
    mutable std::optional<IniDocument> document_;
    mutable FileState state_ = FileState::Missing;
    std::unique_ptr<ReplacementFile> pending_;
};

} // namespace quillet
