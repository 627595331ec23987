#include "core/settings/SendFormSettings.h"

#include "core/settings/IniStore.h"

#include <string>
#include <utility>

namespace quillet {
namespace {

constexpr const char* kMsgBox = "MsgBox";
constexpr const char* kHosts = "Hosts";
constexpr const char* kMessages = "Messages";

void loadList(const IniStore& store, const char* section, TextList& list) {
    for (auto& value : store.readSectionValues(section)) {
        list.addLoaded(std::move(value));
    }
}

void saveList(IniStore& store, const char* section, const TextList& list) {
    for (std::size_t i = 0; i < list.count(); ++i) {
        store.writeString(section, std::to_string(i), list.at(i));
    }
}

} // namespace

void loadSendFormSettings(const SettingsFile& settingsFile, SendFormSettingsTarget& target) {
    IniStore store(settingsFile.path, settingsFile.startingFile);
    target.setTop(store.readInteger(kMsgBox, "Top", 100));
    target.setLeft(store.readInteger(kMsgBox, "Left", 100));
    target.setHeight(store.readInteger(kMsgBox, "Height", 300));
    target.setWidth(store.readInteger(kMsgBox, "Width", 400));
    // The flags go first, so that a sorted list comes up sorted whatever the file's order.
    target.hostList().setSorted(store.readBool(kMsgBox, "HSort", false));
    target.messageList().setSorted(store.readBool(kMsgBox, "MSort", false));
    target.setClientPort(store.readInteger(kMsgBox, "Port", 8202));
    target.setServerPort(target.clientPort());
    loadList(store, kHosts, target.hostList());
    loadList(store, kMessages, target.messageList());
    store.close();
}

void saveSendFormSettings(const SettingsFile& settingsFile, SendFormSettingsTarget& target) {
    IniStore store(settingsFile.path, settingsFile.startingFile);
    store.writeInteger(kMsgBox, "Top", target.top());
    store.writeInteger(kMsgBox, "Left", target.left());
    store.writeInteger(kMsgBox, "Height", target.height());
    store.writeInteger(kMsgBox, "Width", target.width());
    store.writeBool(kMsgBox, "HSort", target.hostList().sorted());
    store.writeBool(kMsgBox, "MSort", target.messageList().sorted());
    store.writeInteger(kMsgBox, "Port", target.clientPort());
    // Erased and written afresh, the lists end up at the end of the file, numbered from 0.
    store.eraseSection(kHosts);
    store.eraseSection(kMessages);
    saveList(store, kHosts, target.hostList());
    saveList(store, kMessages, target.messageList());
    store.flush();
    store.close();
}

} // namespace quillet
