#include "core/settings/IniStore.h"
#include "core/settings/ParentFolders.h"

#include "core/settings/FileAccess.h"
#include "core/settings/IniValue.h"

#include <stdexcept>
#include <system_error>
#include <utility>

namespace quillet {

IniStore::IniStore(std::string path, std::string startingFile)
    : path_(file_access::fullPath(path)),
      startingFile_(startingFile.empty() ? std::string() : file_access::fullPath(startingFile)) {}

IniStore::~IniStore() = default;

const IniDocument& IniStore::document() const {
    if (!document_) {
        std::string bytes;
        switch (file_access::readWholeFile(path_, bytes)) {
        case file_access::ReadResult::Missing:
            // Whatever the starting file holds, or fails to give, the file to save is missing.
            if (!startingFile_.empty() &&
                file_access::readWholeFile(startingFile_, bytes) != file_access::ReadResult::Read)
                bytes.clear();
            state_ = FileState::Missing;
            break;
        case file_access::ReadResult::Ignored:
            // A pipe, a device or a file far too large reads as no file; only a save, which
            // the user asked for, puts a settings file in its place.
            state_ = FileState::Missing;
            break;
        case file_access::ReadResult::Read:
            state_ = FileState::Read;
            break;
        case file_access::ReadResult::Unreadable:
            // Reads give their defaults; a write must not replace what it could not see.
            state_ = FileState::Unreadable;
            bytes.clear();
            break;
        }
        document_ = IniDocument::parse(std::move(bytes));
    }
    return *document_;
}

IniDocument& IniStore::documentForChange() {
    document();
    if (!pending_) {
        if (state_ == FileState::Unreadable) {
            failWrite();
        }
        try {
            makeParentFolders(path_);
            pending_ = std::make_unique<ReplacementFile>(path_);
        } catch (const std::system_error&) {
            failWrite();
        }
    }
    return *document_;
}

void IniStore::failWrite() const {
    throw std::runtime_error("Unable to write to " + path_);
}

std::string IniStore::readString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
    return std::string(document().value(section, key).value_or(defaultValue));
}

std::int32_t IniStore::readInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const {
    const auto text = document().value(section, key);
    if (!text) {
        return defaultValue;
    }
    return parseIniInteger(*text).value_or(defaultValue);
}

bool IniStore::readBool(std::string_view section, std::string_view key, bool defaultValue) const {
    const auto text = document().value(section, key);
    if (!text) {
        return defaultValue;
    }
    const auto number = parseIniInteger(*text);
    return number ? *number != 0 : defaultValue;
}

std::vector<std::string> IniStore::readSectionValues(std::string_view section) const {
    return document().sectionValues(section);
}

void IniStore::writeString(std::string_view section, std::string_view key, std::string_view value) {
    documentForChange().setValue(section, key, value);
}

void IniStore::writeInteger(std::string_view section, std::string_view key, std::int32_t value) {
    writeString(section, key, formatIniInteger(value));
}

void IniStore::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

void IniStore::eraseSection(std::string_view section) {
    // Erasing what is not there changes nothing, so it needs no file and cannot fail.
    if (!document().hasSection(section)) {
        return;
    }
    documentForChange().eraseSection(section);
}

void IniStore::commit(bool durable) {
    if (!pending_) {
        return;
    }
    // Whatever happens, this round of changes is over: a failed commit leaves the old file
    // in place, and the next write starts again from a new temporary file.
    const std::unique_ptr<ReplacementFile> replacement = std::move(pending_);
    try {
        replacement->commit(document_->pieces(), durable);
    } catch (const std::system_error&) {
        document_.reset();
        failWrite();
    }
}

void IniStore::flush() {
    commit(true);
}

void IniStore::close() {
    commit(false);
    document_.reset();
}

} // namespace quillet
