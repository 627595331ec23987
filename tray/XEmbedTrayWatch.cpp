#include "tray/XEmbedTrayWatch.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace quillet {

namespace {

constexpr std::uint32_t systemTrayRequestDock = 0;
constexpr std::uint32_t xembedVersion = 0;
constexpr std::uint32_t xembedMapped = 1;
constexpr std::uint32_t sizeHintsProgramSize = 8;
constexpr std::uint32_t sizeHintsMinimumSize = 16;
constexpr std::chrono::milliseconds pollStep{100};

xcb_connection_t* qtConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        throw std::logic_error("The X11 tray needs the xcb platform.");
    return x11->connection();
}

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPtr<Reply> owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

int defaultScreenNumber() {
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);
    return screen;
}

xcb_window_t rootOf(xcb_connection_t* connection, int screenNumber) {
    auto it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0; xcb_screen_next(&it), ++i)
        if (i == screenNumber)
            return it.data->root;
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const std::string& name) {
    auto reply = owned(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string selectionName() {
    return "_NET_SYSTEM_TRAY_S" + std::to_string(defaultScreenNumber());
}

xcb_window_t selectionOwner(xcb_connection_t* connection, xcb_atom_t selection) {
    auto reply = owned(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr));
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

// Adds to what this client already hears from the window; Qt listens on the root window too.
void listenForStructure(xcb_connection_t* connection, xcb_window_t window) {
    auto attributes = owned(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes)
        return;
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
}

std::uint8_t depthOf(xcb_connection_t* connection, xcb_window_t window) {
    auto geometry =
        owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    return geometry ? geometry->depth : 0;
}

} // namespace

bool XEmbedTrayWatch::trayPresent() {
    xcb_connection_t* connection = qtConnection();
    return selectionOwner(connection, internAtom(connection, selectionName())) != XCB_WINDOW_NONE;
}

XEmbedTrayWatch::XEmbedTrayWatch() : connection_(qtConnection()) {
    root_ = rootOf(connection_, defaultScreenNumber());
    selection_ = internAtom(connection_, selectionName());
    managerAtom_ = internAtom(connection_, "MANAGER");
    opcodeAtom_ = internAtom(connection_, "_NET_SYSTEM_TRAY_OPCODE");
    embedInfoAtom_ = internAtom(connection_, "_XEMBED_INFO");
    serverTimeAtom_ = internAtom(connection_, "_QUILLET_SERVER_TIME");
    // A tray that starts announces itself with a MANAGER message to the root window.
    listenForStructure(connection_, root_);
    QCoreApplication::instance()->installNativeEventFilter(this);
    adoptManager(queryManager());
    xcb_flush(connection_);
}

XEmbedTrayWatch::~XEmbedTrayWatch() {
    if (auto* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

std::uint32_t XEmbedTrayWatch::queryManager() {
    return selectionOwner(connection_, selection_);
}

void XEmbedTrayWatch::adoptManager(std::uint32_t window) {
    if (window == manager_)
        return;
    manager_ = window;
    // Its DestroyNotify tells us when the tray goes.
    if (manager_ != XCB_WINDOW_NONE)
        listenForStructure(connection_, manager_);
    xcb_flush(connection_);
    if (onManagerChanged)
        onManagerChanged();
}

bool XEmbedTrayWatch::waitForManager(std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const std::uint32_t owner = queryManager();
        if (owner != XCB_WINDOW_NONE) {
            adoptManager(owner);
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QThread::msleep(static_cast<unsigned long>(pollStep.count()));
    }
}

void XEmbedTrayWatch::requestDock(std::uint32_t window, int side) {
    // Version 0, mapped: trays size the slot only for a window that wants to be seen.
    const std::uint32_t info[2] = {xembedVersion, xembedMapped};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, embedInfoAtom_, embedInfoAtom_,
                        32, 2, info);
    // Trays size the slot from the size hints as they take the window in; Qt writes its own
    // only when the window is shown, which is later.
    std::uint32_t hints[18] = {};
    hints[0] = sizeHintsProgramSize | sizeHintsMinimumSize;
    hints[3] = hints[4] = hints[5] = hints[6] = static_cast<std::uint32_t>(side);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    if (manager_ == XCB_WINDOW_NONE)
        return;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = manager_;
    request.type = opcodeAtom_;
    request.data.data32[0] = XCB_CURRENT_TIME;
    request.data.data32[1] = systemTrayRequestDock;
    request.data.data32[2] = window;
    xcb_send_event(connection_, 0, manager_, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection_);
}

bool XEmbedTrayWatch::useParentBackground(std::uint32_t window, std::uint32_t parent) {
    if (depthOf(connection_, window) != depthOf(connection_, parent))
        return false;
    const std::uint32_t parentRelative = XCB_BACK_PIXMAP_PARENT_RELATIVE;
    xcb_change_window_attributes(connection_, window, XCB_CW_BACK_PIXMAP, &parentRelative);
    xcb_flush(connection_);
    return true;
}

void XEmbedTrayWatch::requestExpose(std::uint32_t window) {
    xcb_clear_area(connection_, 1, window, 0, 0, 0, 0);
    xcb_flush(connection_);
}

void XEmbedTrayWatch::clearToBackground(std::uint32_t window) {
    xcb_clear_area(connection_, 0, window, 0, 0, 0, 0);
}

// Appending nothing to a property changes nothing, but the server still reports the change, with
// its time, to whoever listens for property changes on the window: Qt on its own windows.
void XEmbedTrayWatch::requestServerTime(std::uint32_t window) {
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window, serverTimeAtom_, XCB_ATOM_STRING,
                        8, 0, nullptr);
    xcb_flush(connection_);
}

// Qt hands out the mouse events of a batch of X events only after the filter has seen the whole
// batch. What the filter learns is therefore acted on later, after those events: a window torn
// down at once would take with it a press that the server sent before the tray went, and the
// server's time must not be read before the presses it stamped earlier have been counted.
void XEmbedTrayWatch::later(std::function<void()> step) {
    QMetaObject::invokeMethod(&queue_, std::move(step), Qt::QueuedConnection);
}

void XEmbedTrayWatch::managerDestroyed(std::uint32_t window) {
    if (manager_ == XCB_WINDOW_NONE || window != manager_)
        return;
    manager_ = XCB_WINDOW_NONE;
    // A successor may have taken the selection already.
    const std::uint32_t successor = queryManager();
    if (successor != XCB_WINDOW_NONE)
        adoptManager(successor);
    else if (onManagerChanged)
        onManagerChanged();
}

bool XEmbedTrayWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
    case XCB_CLIENT_MESSAGE: {
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        // Any client may send this message and name any window in it: the tray is whichever
        // window the server says owns the selection.
        if (client->type == managerAtom_ && client->window == root_ &&
            client->data.data32[1] == selection_)
            later([this] { adoptManager(queryManager()); });
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* changed = static_cast<const xcb_property_notify_event_t*>(message);
        if (changed->atom == serverTimeAtom_)
            later([this, time = changed->time] {
                if (onServerTime)
                    onServerTime(time);
            });
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        later([this, window = destroyed->window] { managerDestroyed(window); });
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto* reparented = static_cast<const xcb_reparent_notify_event_t*>(message);
        // The window's own StructureNotify copy: the event field names the window itself.
        if (reparented->event == reparented->window)
            later([this, window = reparented->window, parent = reparented->parent] {
                if (onReparented)
                    onReparented(window, parent);
            });
        break;
    }
    default:
        break;
    }
    // Qt handles all of these as well.
    return false;
}

} // namespace quillet
