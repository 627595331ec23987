#pragma once

#include "core/lists/TextCollation.h"
#include "core/lists/TextList.h"
#include "core/messaging/MessageExchange.h"
#include "core/messaging/PendingChanges.h"
#include "core/messaging/ReceivedLog.h"
#include "core/messaging/RefreshPacing.h"
#include "core/net/HandOver.h"
#include "core/net/UdpClient.h"
#include "core/net/UdpServer.h"
#include "core/presentation/SendView.h"
#include "core/settings/SettingsFile.h"
#include "core/shell/ErrorBoxes.h"
#include "core/text/CodePage.h"

#include <functional>
#include <memory>
#include <string>

namespace quillet {

class GatewayLink;

// What the Send/Receive window is given by whoever makes it.
struct SendWindowLinks {
    SettingsFile settingsFile;
    // Carries the listener's datagrams to the main thread.
    HandOver& handOver;
    // Takes the state replies, and is asked for the gateway's state once the window is up.
    GatewayLink& gateway;
    // The Receive check mark: whether a message brings the window up.
    std::function<bool()> receiveFlag;
    // Shows an error of the receive path in a box.
    ErrorBoxes::Show showError;
};

// The Send/Receive window's rules: the message exchange, the log, the two lists, the settings and
// the UDP client and server. The view draws what these rules decide.
class SendPresenter final : public MessageWindow, public TextSender {
public:
    using Box = SendView::Box;

    // `legacyText`: the code page of received texts that are no UTF-8. `collation`: how the
    // lists' items compare.
    SendPresenter(SendView& view, SendWindowLinks links, std::unique_ptr<CodePage> legacyText,
                  std::shared_ptr<const TextCollation> collation);
    ~SendPresenter() override;
    SendPresenter(const SendPresenter&) = delete;
    SendPresenter& operator=(const SendPresenter&) = delete;

    // Places the window and fills its lists from the settings file, starts listening and asks the
    // gateway for its state. A port that is taken throws, and the window goes on without listening.
    void create();
    // Saves the window's settings; a save that fails throws.
    void close();

    // The window's handlers, for both systems' windows.
    void SndBtnClick();
    void IdUDPServer1UDPRead(const ReceivedDatagram& datagram);
    // The edit menu is about to open: its check marks follow the lists' flags.
    void EditPopup1Popup();
    void AddHost1Click() { addItem(Box::Host); }
    void RemoveHost1Click() { removeItem(Box::Host); }
    // A Sort item inverts its list's flag, and its check mark follows.
    void SortHosts1Click() { toggleSorted(Box::Host); }
    void AddMessage1Click() { addItem(Box::Message); }
    void RemoveMessage1Click() { removeItem(Box::Message); }
    void SortMessages1Click() { toggleSorted(Box::Message); }
    void Clearreceived1Click();

    void addItem(Box box);    // the box's text, unless empty or held already
    void removeItem(Box box); // the first item equal to the box's text
    void setSorted(Box box, bool sorted);

    // Brings the controls up to date with what the message logic changed, or waits a little
    // when many lines arrive at once.
    void refresh();

    // What the view's log shows lines from.
    const ReceivedLog& log() const { return log_; }
    const TextList& list(Box box) const { return box == Box::Host ? hosts_ : messages_; }
    // Whether the window listens for datagrams: false after a start whose port was taken.
    bool listening() const { return server_.active(); }
    // The port the window sends to and listens on, from the settings file.
    int port() const { return client_.port(); }

    // MessageWindow
    std::string hostText() const override;
    void setHostText(const std::string& host) override;
    std::string messageText() const override;
    void setMessageText(const std::string& text) override;
    void addLogLine(const std::string& utf8Line) override;
    void setStatusText(const std::string& text) override;
    void showAndBringToFront() override;
    bool receiveFlag() const override { return receiveFlag_(); }

    // TextSender
    void SendText(const std::string& text, const std::string& host) override;

private:
    TextList& listOf(Box box) { return box == Box::Host ? hosts_ : messages_; }
    void showItems(Box box);
    void toggleSorted(Box box);
    void scheduleRefresh(bool needed);
    void batchHandled();
    void refreshIfDue();

    SendView& view_;
    SettingsFile settingsFile_;
    GatewayLink& gateway_;
    std::function<bool()> receiveFlag_;
    std::unique_ptr<CodePage> legacyText_;
    MessageExchange exchange_;
    TextList hosts_;
    TextList messages_;
    // The log's lines, kept within its bound, and what the view shows of them.
    ReceivedLog log_;
    PendingChanges pending_;
    RefreshPacing pacing_;
    bool refreshDue_ = false;   // changes wait for a refresh that is not yet under way
    bool readingBatch_ = false; // the server is handing over a batch of datagrams
    // The receive path's errors: one box per text on screen.
    ErrorBoxes receiveErrors_;
    UdpClient client_;
    UdpServer server_;
};

} // namespace quillet
