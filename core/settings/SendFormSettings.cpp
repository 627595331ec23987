/*
 * Carries the Send/Receive window's settings between an INI store and memory. A load fills a plain
 * structure, whose two lists restoreLists then hands to the window; for a save, settingsOf gathers
 * the window's state into such a structure again, to be written key by key. Load and save each
 * open a store of their own on the same pair of paths and close it at the end.
 */
#include "core/settings/SendFormSettings.h"

#include "core/settings/IniStore.h"

#include <string>
#include <tuple>
#include <utility>

namespace quillet {
namespace {

constexpr const char* kMsgBox = "MsgBox";
constexpr const char* kHosts = "Hosts";
constexpr const char* kMessages = "Messages";

// The key is the item's position, so "a", "b" become 0=a and 1=b. Nothing is removed here: after a
// longer list, its higher keys would stay behind unless the section is erased first.
void saveList(IniStore& store, const char* section, const std::vector<std::string>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        store.writeString(section, std::to_string(i), items[i]);
    }
}

} // namespace

SendFormSettings loadSendFormSettings(const SettingsFile& settingsFile) {
    IniStore store(settingsFile.path, settingsFile.startingFile);
    SendFormSettings settings;
    // The structure's own value is passed as the fallback: 100 for Top and Left, 300 for Height,
    // 400 for Width and 8202 for Port.
    settings.place.top = store.readInteger(kMsgBox, "Top", settings.place.top);
    settings.place.left = store.readInteger(kMsgBox, "Left", settings.place.left);
    settings.place.height = store.readInteger(kMsgBox, "Height", settings.place.height);
    settings.place.width = store.readInteger(kMsgBox, "Width", settings.place.width);
    settings.hostsSorted = store.readBool(kMsgBox, "HSort", false);
    settings.messagesSorted = store.readBool(kMsgBox, "MSort", false);
    settings.port = store.readInteger(kMsgBox, "Port", settings.port);
    settings.hosts = store.readSectionValues(kHosts);
    settings.messages = store.readSectionValues(kMessages);
    store.close();
    return settings;
}

void saveSendFormSettings(const SettingsFile& settingsFile, const SendFormSettings& settings) {
    IniStore store(settingsFile.path, settingsFile.startingFile);
    store.writeInteger(kMsgBox, "Top", settings.place.top);
    store.writeInteger(kMsgBox, "Left", settings.place.left);
    store.writeInteger(kMsgBox, "Height", settings.place.height);
    store.writeInteger(kMsgBox, "Width", settings.place.width);
    store.writeBool(kMsgBox, "HSort", settings.hostsSorted);
    store.writeBool(kMsgBox, "MSort", settings.messagesSorted);
    store.writeInteger(kMsgBox, "Port", settings.port);
    // Erased and written afresh, the lists end up at the end of the file, numbered from 0.
    store.eraseSection(kHosts);
    store.eraseSection(kMessages);
    saveList(store, kHosts, settings.hosts);
    saveList(store, kMessages, settings.messages);
    store.flush();
    store.close();
}

void restoreLists(SendFormSettings& settings, TextList& hosts, TextList& messages) {
    // The loop copies each tuple, so lists and items go in as pointers for the changes to reach
    // the caller's objects.
    for (auto [list, sorted, items] :
         {std::tuple{&hosts, settings.hostsSorted, &settings.hosts},
          std::tuple{&messages, settings.messagesSorted, &settings.messages}}) {
        // Taken in the file's order and sorted once: inserting each item in its place would
        // take time in the square of a long list's length.
        list->setSorted(false);
        for (auto& item : *items) {
            list->addLoaded(std::move(item));
        }
        list->setSorted(sorted);
        // Moved-from strings still count as elements, with unspecified contents, so the vector is
        // emptied.
        items->clear();
    }
}

SendFormSettings settingsOf(OuterPlace place, std::int32_t port, const TextList& hosts,
                            const TextList& messages) {
    // Filled by position: the order must match the members of SendFormSettings. The two flags
    // share a type, as do the two lists, so a swap would still compile.
    return {place, port, hosts.sorted(), messages.sorted(), hosts.items(), messages.items()};
}

} // namespace quillet
