#pragma once

#include "core/messaging/MessageExchange.h"
#include "core/messaging/PendingChanges.h"
#include "core/messaging/ReceivedLog.h"
#include "core/messaging/RefreshPacing.h"
#include "core/net/UdpClient.h"
#include "core/net/UdpServer.h"
#include "core/settings/SendFormSettings.h"
#include "core/shell/ErrorBoxes.h"
#include "core/text/CodePage.h"
#include "forms/ListBox.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QFrame;
class LogView;
class QMenu;
class QPushButton;
class QStatusBar;
namespace quillet {
class GatewayLink;
}

// The Send/Receive window: sends a typed text to a typed host and logs what arrives.
class TSndForm final : public QWidget, public quillet::MessageWindow, public quillet::TextSender {
    Q_OBJECT

public:
    // State replies go to the gateway link; the Receive flag says whether a message brings the
    // window up. Both belong to whoever creates the window.
    TSndForm(quillet::GatewayLink& link, std::function<bool()> receiveFlag);
    ~TSndForm() override;

    // Run once by the application right after construction.
    void FormCreate();

    void SendText(const std::string& text, const std::string& host) override;

    void FormClose();

    void SndBtnClick();
    void IdUDPServer1UDPRead(const quillet::ReceivedDatagram& datagram);
    void EditPopup1Popup();
    void AddHost1Click();
    void RemoveHost1Click();
    void SortHosts1Click();
    void AddMessage1Click();
    void RemoveMessage1Click();
    void SortMessages1Click();
    void Clearreceived1Click();

    // Whether the window listens for datagrams: false after a start whose port was taken.
    bool listening() const;
    // The port the window sends to and listens on, from the settings file.
    int port() const;

    // MessageWindow
    std::string hostText() const override;
    void setHostText(const std::string& host) override;
    std::string messageText() const override;
    void setMessageText(const std::string& text) override;
    void addLogLine(const std::string& utf8Line) override;
    void setStatusText(const std::string& text) override;
    void showAndBringToFront() override;
    bool receiveFlag() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    LogView* Rx = nullptr;
    QStatusBar* StatusBar = nullptr;
    QFrame* Bevel1 = nullptr;
    QComboBox* ToHost = nullptr;
    QComboBox* Msg = nullptr;
    QPushButton* SndBtn = nullptr;
    QMenu* EditPopup1 = nullptr;
    QAction* SortHosts1 = nullptr;
    QAction* SortMessages1 = nullptr;
    std::unique_ptr<quillet::UdpClient> IdUDPClient1;
    std::unique_ptr<quillet::UdpServer> IdUDPServer1;

    // The window's outer bounds, frame and caption included, as the settings file keeps them.
    quillet::OuterPlace outerPlace() const;
    void moveOuter(int left, int top);
    void resizeOuter(int width, int height);
    ListBox& hostList() { return *hostList_; }
    ListBox& messageList() { return *messageList_; }

    void createControls();
    void createEditMenu();
    void createUdpComponents();
    void layOutControls();
    void scheduleRefresh(bool needed);
    void refresh();
    void showLogUpdate(quillet::ReceivedLog::Update update);

    quillet::GatewayLink& link_;
    std::function<bool()> receiveFlag_;
    // The code page of received texts that are no UTF-8: Windows' ANSI code page for the
    // desktop's language.
    std::unique_ptr<quillet::CodePage> legacyText_;
    quillet::MessageExchange exchange_;
    std::unique_ptr<ListBox> hostList_;
    std::unique_ptr<ListBox> messageList_;
    // Outer size from the settings file, applied again once the window manager's frame is known.
    std::optional<QSize> wantedOuterSize_;
    // The log's lines, kept within its bound, and what the log shows of them.
    quillet::ReceivedLog log_;
    // The receive path's errors: one box per text on screen.
    quillet::ErrorBoxes receiveErrors_;
    quillet::PendingChanges pending_;
    quillet::RefreshPacing pacing_;
};

extern TSndForm* SndForm;
