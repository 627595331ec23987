// Feeds arbitrary bytes to the settings file's reader, then checks that what the store
// writes into any such file reads back as written, and that writing the file out and
// reading it again changes none of its values. The same bytes then go through the load
// procedures as a settings file on disk: they must read what the reader reads, and a save of
// what they loaded must load again as saved.

#include "core/settings/GatewaySettings.h"
#include "core/settings/IniDocument.h"
#include "core/settings/IniValue.h"
#include "core/settings/SendFormSettings.h"
#include "tests/core/settings/FakeSendForm.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// A settings file of the run's own, on a memory file system where there is one.
const std::string& settingsFile() {
    static const std::string path = [] {
        const std::filesystem::path shm("/dev/shm");
        std::string folder =
            (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
            "quillet-fuzz-XXXXXX";
        check(::mkdtemp(folder.data()) != nullptr);
        static std::string created;
        created = folder;
        std::atexit([] { std::filesystem::remove_all(created); });
        return folder + "/quillet.ini";
    }();
    return path;
}

// What a saved list loads as: each item as it reads back, the empty ones left out, in the
// list's order.
quillet::TextList readBack(const quillet::TextList& saved) {
    quillet::TextList list;
    list.setSorted(saved.sorted());
    for (const auto& item : saved.items()) {
        std::string loaded = expectedReadBack(item);
        if (!loaded.empty())
            list.addLoaded(std::move(loaded));
    }
    return list;
}

void checkLoadProcedures(std::string_view bytes, const IniDocument& document) {
    const std::string& path = settingsFile();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    quillet::testing::FakeSendForm form;
    form.load(path);
    const std::string gateway = quillet::loadGatewayHost(path);
    check(gateway == document.value("DUN", "Gateway").value_or(""));
    check(form.hosts.items() == document.sectionValues("Hosts") || form.hosts.sorted());
    check(form.messages.count() == document.sectionValues("Messages").size());
    check(form.serverPort == form.clientPort);

    form.save(path);
    quillet::saveGatewayHost(path, gateway);
    quillet::testing::FakeSendForm again;
    again.load(path);
    check(again.place == form.place);
    check(again.clientPort == form.clientPort);
    check(again.hosts.items() == readBack(form.hosts).items());
    check(again.messages.items() == readBack(form.messages).items());
    check(again.hosts.sorted() == form.hosts.sorted());
    check(again.messages.sorted() == form.messages.sorted());
    check(quillet::loadGatewayHost(path) == expectedReadBack(gateway));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    IniDocument document = IniDocument::parse(std::string(bytes));
    checkLoadProcedures(bytes, document);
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
