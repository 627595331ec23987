// Feeds arbitrary bytes to the settings file's reader, then checks that what the store
// writes into any such file reads back as written, and that writing the file out and
// reading it again changes none of its values.

#include "core/settings/IniDocument.h"
#include "core/settings/IniValue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using quillet::IniDocument;

const char* const kSections[] = {"MsgBox", "Hosts", "Messages", "DUN", "hosts", "A"};
const char* const kKeys[] = {"Top", "Port", "HSort", "Gateway", "0", "1", "k"};

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

struct Snapshot {
    std::vector<std::vector<std::string>> lists;
    std::vector<std::string> values;

    static Snapshot of(const IniDocument& document) {
        Snapshot snapshot;
        for (const char* section : kSections) {
            snapshot.lists.push_back(document.sectionValues(section));
            for (const char* key : kKeys) {
                const auto value = document.value(section, key);
                snapshot.values.push_back(value ? "=" + std::string(*value) : "none");
                if (value) {
                    (void)quillet::parseIniInteger(*value);
                }
            }
        }
        return snapshot;
    }
    bool operator==(const Snapshot&) const = default;
};

// What a value written by the program reads back as: cut at a line break, trimmed, and
// stripped of one pair of enclosing quotes.
std::string expectedReadBack(std::string_view written) {
    written = written.substr(0, written.find_first_of("\r\n"));
    return std::string(quillet::iniEntryValue(written));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    IniDocument document = IniDocument::parse(std::string(bytes));
    const Snapshot before = Snapshot::of(document);
    for (const auto& list : before.lists) {
        for (const auto& value : list) {
            check(!value.empty() && value.find_first_of("\r\n") == std::string::npos);
        }
    }

    // Written out with CR LF and read again, the file says the same.
    const std::string serialized = document.serialize();
    check(Snapshot::of(IniDocument::parse(serialized)) == before);

    // A save as the program makes it: a few keys, then a list section afresh. The values
    // are taken from the input, so they may hold anything.
    const std::string_view value = bytes.substr(0, std::min<std::size_t>(bytes.size(), 64));
    document.setValue("MsgBox", "Top", value);
    document.setValue("DUN", "Gateway", bytes.substr(size / 2));
    document.eraseSection("Hosts");
    std::vector<std::string> items;
    for (std::size_t i = 0; i + 8 <= size && items.size() < 16; i += 8) {
        const std::string item = expectedReadBack(bytes.substr(i, 8));
        document.setValue("Hosts", std::to_string(items.size()), bytes.substr(i, 8));
        if (!item.empty()) {
            items.push_back(item);
        }
    }

    const IniDocument reread = IniDocument::parse(document.serialize());
    check(reread.value("MsgBox", "Top") == expectedReadBack(value));
    check(reread.value("dun", "GATEWAY") == expectedReadBack(bytes.substr(size / 2)));
    check(reread.sectionValues("Hosts") == items);
    return 0;
}
