#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillet {

// A settings file held in memory: read and edited by the file's rules, written back with
// every line it did not change kept as it was. Costs are linear in the file: lookups go
// through hash indexes, an entry is appended in constant time, and lines the store has
// not written are views into the file's bytes rather than copies of them.
//
// How lines read:
// - lines end at CR LF, LF or a lone CR; CR LF is written;
// - "[name]" (blanks around it and inside the brackets ignored, anything after "]" too)
//   starts a section; a "[" line without "]" is no section line;
// - "key=value" is an entry; the key is trimmed of blanks, the value read by iniEntryValue;
// - lines that carry nothing: blank lines, comments (first non-blank character ";"),
//   lines without "=", entries with an empty key, and everything ahead of the first section;
// - names and keys match without regard to ASCII letter case; the first section of a name
//   and the first entry of a key in it are the ones read and written.
class IniDocument final {
public:
    static IniDocument parse(std::string bytes);

    bool hasSection(std::string_view section) const { return findSection(section) != nullptr; }

    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;

    // The values of a list section: in the order their keys first occur, a repeated key
    // adding nothing, and empty values left out.
    std::vector<std::string> sectionValues(std::string_view section) const;

    // Replaces the first entry of the key in place, or appends one at the end of the
    // section, appending the section at the end of the file when it is missing. A value
    // keeps only what comes before its first line break: the rest could not come back as
    // part of it, and would read as lines of their own.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    // Removes every section of the name, so that a list written into it afresh is all
    // that the section holds afterwards. Returns whether anything went.
    bool eraseSection(std::string_view section);

    // The file as it is to be written, in pieces that point into the document: written out
    // as they stand, they spare a copy of the whole file.
    std::vector<std::string_view> pieces() const;
    std::string serialize() const;

private:
    struct Section {
        std::string_view header;
        std::string foldedName;
        std::vector<std::string_view> lines;    // up to the last line that is not blank
        std::vector<std::string_view> trailing; // blank lines ahead of the next section
        std::unordered_map<std::string, std::size_t> firstEntry; // folded key -> line
    };

    const Section* findSection(std::string_view name) const;
    void indexSections();
    std::string_view keep(std::string line);

    // Every line is a view into one of these two. Neither moves its characters when the
    // document is moved or grows.
    std::unique_ptr<const std::string> source_;
    std::deque<std::string> written_;

    std::vector<std::string_view> preamble_;
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> firstSection_; // folded name -> section
};

} // namespace quillet
