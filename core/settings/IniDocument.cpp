/*
 * Splits an INI text into sections and lines, looks values up without regard to ASCII case,
 * changes them and writes the text back with its other lines and their order kept. Lines are
 * views: parsed ones point into source_, new ones into strings stored by keep(). Two indexes, of
 * sections by folded name and of each section's keys, lead to the first holder of a name, so later
 * duplicates are kept in the text but not read. Whatever moves sections must rebuild the section
 * index.
 */
#include "core/settings/IniDocument.h"

#include "core/settings/IniValue.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace quillet {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Where the first CR or LF of text[from, limit) stands, or limit: memchr, since
// find_first_of tests every byte against the set with a call of its own.
std::size_t findByte(std::string_view text, char byte, std::size_t from, std::size_t limit) {
    // `from` must not exceed `limit`, or the unsigned length would wrap round.
    const void* found = std::memchr(text.data() + from, byte, limit - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : limit;
}

std::size_t firstLineBreak(std::string_view text) {
    const std::size_t lf = findByte(text, '\n', 0, text.size());
    // The search for a CR stops at the LF already found, so the earlier of the two wins:
    // "ab\rcd\n" gives 2.
    return findByte(text, '\r', 0, lf);
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Changes A to Z alone, whatever the locale; names that differ in the case of other letters stay
// different.
std::string fold(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

std::optional<std::string_view> sectionName(std::string_view line) {
    const std::string_view trimmed = trimBlanks(line);
    if (trimmed.empty() || trimmed.front() != '[') {
        return std::nullopt;
    }
    // Text after the bracket is ignored: "[ DUN ] x" names DUN. "[]" is a section with an empty
    // name, while a line without "]" is no header and is kept as an ordinary line.
    const auto close = trimmed.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return trimBlanks(trimmed.substr(1, close - 1));
}

struct Entry {
    std::string_view key;
    std::string_view rawValue;
};

std::optional<Entry> entryOf(std::string_view line) {
    const std::string_view trimmed = trimBlanks(line);
    if (trimmed.empty() || trimmed.front() == ';') {
        return std::nullopt;
    }
    const auto equals = trimmed.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view key = trimBlanks(trimmed.substr(0, equals));
    if (key.empty()) {
        return std::nullopt;
    }
    // The first "=" divides the line, so "a = b = c" has the key "a" and the raw value " b = c",
    // its leading blank still there.
    return Entry{key, trimmed.substr(equals + 1)};
}

bool isBlankLine(std::string_view line) {
    return trimBlanks(line).empty();
}

// Only names that read back as themselves can be written; the program's own all do.
void checkName(std::string_view name, std::string_view what, std::string_view forbidden,
               std::string_view forbiddenFirst) {
    // The test for an empty name must come first, since front() needs a character.
    if (name.empty() || trimBlanks(name).size() != name.size() ||
        name.find_first_of(forbidden) != std::string_view::npos ||
        forbiddenFirst.find(name.front()) != std::string_view::npos) {
        throw std::invalid_argument(std::string(what) + " cannot be written: " + std::string(name));
    }
}

} // namespace

IniDocument IniDocument::parse(std::string text) {
    IniDocument document;
    // The text lives on the heap so that its bytes stay put when the document is moved; a short
    // string held directly would move with it and leave the views dangling.
    document.source_ = std::make_unique<const std::string>(std::move(text));
    const std::string_view bytes = *document.source_;
    Section* current = nullptr;
    std::size_t start = 0;
    // The next LF is looked for again only once passed, so that a file of CR-ended lines
    // is not searched to its end for every line.
    std::size_t nextLf = findByte(bytes, '\n', 0, bytes.size());
    while (start < bytes.size()) {
        // Keeps nextLf at or beyond start, as findByte needs for its limit.
        if (nextLf < start) {
            nextLf = findByte(bytes, '\n', start, bytes.size());
        }
        const std::size_t end = findByte(bytes, '\r', start, nextLf);
        const std::string_view line = bytes.substr(start, end - start);
        start = end;
        // CR, LF and CR LF each end one line: after "a\r\n" both steps are taken, after "a\n" the
        // second alone.
        if (start < bytes.size() && bytes[start] == '\r') {
            ++start;
        }
        if (end < bytes.size() && start < bytes.size() && bytes[start] == '\n') {
            ++start;
        }

        if (const auto name = sectionName(line)) {
            document.sections_.push_back(Section{line, fold(*name), {}, {}, {}});
            // push_back may have moved the sections, so the pointer is taken anew after each one.
            current = &document.sections_.back();
            continue;
        }
        if (!current) {
            // An entry before the first header belongs to no section: it is written back, but
            // value() does not find it.
            document.preamble_.emplace_back(line);
            continue;
        }
        if (isBlankLine(line)) {
            // Blank lines are held apart until more content follows, so that a key added later
            // stands before the gap that divides this section from the next.
            current->trailing.emplace_back(line);
            continue;
        }
        // A line with content ends the run of blank lines: they stand inside the section.
        for (auto& blank : current->trailing) {
            current->lines.push_back(blank);
        }
        current->trailing.clear();
        if (const auto entry = entryOf(line)) {
            // The index is the place the line takes in the push below. try_emplace keeps the first
            // of repeated keys.
            current->firstEntry.try_emplace(fold(entry->key), current->lines.size());
        }
        current->lines.emplace_back(line);
    }
    document.indexSections();
    return document;
}

std::string_view IniDocument::keep(std::string line) {
    // The view points into the stored string, so written_ must not move its strings as it grows.
    // The text of a replaced line stays there too.
    return written_.emplace_back(std::move(line));
}

void IniDocument::indexSections() {
    firstSection_.clear();
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        firstSection_.try_emplace(sections_[i].foldedName, i);
    }
}

const IniDocument::Section* IniDocument::findSection(std::string_view name) const {
    const auto found = firstSection_.find(fold(name));
    return found == firstSection_.end() ? nullptr : &sections_[found->second];
}

std::optional<std::string_view> IniDocument::value(std::string_view section,
                                                   std::string_view key) const {
    const Section* found = findSection(section);
    if (!found) {
        return std::nullopt;
    }
    const auto entry = found->firstEntry.find(fold(key));
    if (entry == found->firstEntry.end()) {
        return std::nullopt;
    }
    // The optional needs no test: firstEntry holds only lines that entryOf accepted, or that
    // setValue built from a checked key.
    return iniEntryValue(entryOf(found->lines[entry->second])->rawValue);
}

std::vector<std::string> IniDocument::sectionValues(std::string_view section) const {
    std::vector<std::string> values;
    const Section* found = findSection(section);
    if (!found) {
        return values;
    }
    for (std::size_t i = 0; i < found->lines.size(); ++i) {
        const auto entry = entryOf(found->lines[i]);
        // Of "a=1" and "A=2" only the first counts, as in value(). at() finds every key, since
        // each entry line was indexed when it was added.
        if (!entry || found->firstEntry.at(fold(entry->key)) != i) {
            continue;
        }
        const std::string_view value = iniEntryValue(entry->rawValue);
        if (!value.empty()) {
            values.emplace_back(value);
        }
    }
    return values;
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
    // Both names are checked before anything changes, so a refused name leaves the document as it
    // was. A key starting with ";" would read back as a comment, and one starting with "[" could
    // read back as a header.
    checkName(section, "Section", "]\r\n", "");
    checkName(key, "Key", "=\r\n", ";[");
    // What follows a line break would read back as lines of their own, so "a\nb" is stored as "a".
    value = value.substr(0, firstLineBreak(value));

    std::string line;
    line.reserve(key.size() + 1 + value.size());
    line.append(key).append("=").append(value);

    std::string foldedSection = fold(section);
    auto found = firstSection_.find(foldedSection);
    if (found == firstSection_.end()) {
        sections_.push_back(
            Section{keep("[" + std::string(section) + "]"), foldedSection, {}, {}, {}});
        found = firstSection_.emplace(std::move(foldedSection), sections_.size() - 1).first;
    }
    // Taken after the push above, which may have moved the sections.
    Section& target = sections_[found->second];
    const auto [entry, isNew] = target.firstEntry.try_emplace(fold(key), target.lines.size());
    if (isNew) {
        target.lines.push_back(keep(std::move(line)));
    } else {
        // The whole line is replaced in its place, with the key spelt as the caller gave it; later
        // lines with the same key stay.
        target.lines[entry->second] = keep(std::move(line));
    }
}

bool IniDocument::eraseSection(std::string_view section) {
    const std::string folded = fold(section);
    // All sections of that name go; if just the first went, the next one would come to light in
    // its place.
    const auto removed = std::erase_if(
        sections_, [&folded](const Section& candidate) { return candidate.foldedName == folded; });
    if (removed == 0) {
        return false;
    }
    // Erasing shifts the later sections down, so the stored positions no longer hold.
    indexSections();
    return true;
}

std::vector<std::string_view> IniDocument::pieces() const {
    std::size_t count = preamble_.size();
    for (const auto& section : sections_) {
        count += 1 + section.lines.size() + section.trailing.size();
    }
    std::vector<std::string_view> pieces;
    // Each line makes two pieces, its text and its line break: a header, two entries and a blank
    // line give eight.
    pieces.reserve(2 * count);
    const auto put = [&pieces](std::string_view line) {
        pieces.push_back(line);
        // Every line ends in CR LF, whatever ended it in the source, and so does a last line that
        // had no break.
        pieces.push_back("\r\n");
    };
    for (const auto& line : preamble_) {
        put(line);
    }
    for (const auto& section : sections_) {
        put(section.header);
        for (const auto& line : section.lines) {
            put(line);
        }
        for (const auto& line : section.trailing) {
            put(line);
        }
    }
    return pieces;
}

std::string IniDocument::serialize() const {
    const auto parts = pieces();
    // The sizes are summed first so that the text is allocated once.
    std::size_t size = 0;
    for (const auto& part : parts) {
        size += part.size();
    }
    std::string bytes;
    bytes.reserve(size);
    for (const auto& part : parts) {
        bytes.append(part);
    }
    return bytes;
}

} // namespace quillet
