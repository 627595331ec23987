#pragma once

#include "win/ComboList.h"
#include "win/LogView.h"
#include "win/Window.h"

#include "core/messaging/MessageExchange.h"
#include "core/messaging/PendingChanges.h"
#include "core/messaging/ReceivedLog.h"
#include "core/messaging/RefreshPacing.h"
#include "core/net/UdpClient.h"
#include "core/net/UdpServer.h"
#include "core/settings/SendFormSettings.h"
#include "core/shell/ErrorBoxes.h"
#include "core/text/CodePage.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The Send/Receive window: sends a typed text to a typed host and logs what arrives.
class TSndForm final : public WinControl,
                       public quillet::MessageWindow,
                       public quillet::TextSender {
public:
    TSndForm();
    ~TSndForm() override;

    void FormCreate();
    void FormClose();
    void SendText(const std::string& text, const std::string& host) override;

    void SndBtnClick();
    // Enter sends, and the key becomes 0 so that the box never sees it.
    void MsgKeyPress(wchar_t& key);
    void IdUDPServer1UDPRead(const quillet::ReceivedDatagram& datagram);
    void EditPopup1Popup();
    void AddHost1Click();
    void RemoveHost1Click();
    void SortHosts1Click();
    void AddMessage1Click();
    void RemoveMessage1Click();
    void SortMessages1Click();
    void Clearreceived1Click();

    // The window's outer bounds, frame and caption included, as the settings file keeps them: the
    // place in screen pixels, the size in pixels at 96 pixels per inch.
    quillet::OuterPlace outerPlace() const;
    void moveOuter(int left, int top);
    void resizeOuter(int width, int height);
    ComboList& hostList() { return *hostList_; }
    ComboList& messageList() { return *messageList_; }

    // MessageWindow
    std::string hostText() const override;
    void setHostText(const std::string& host) override;
    std::string messageText() const override;
    void setMessageText(const std::string& text) override;
    void addLogLine(const std::string& utf8Line) override;
    void setStatusText(const std::string& text) override;
    void showAndBringToFront() override;
    bool receiveFlag() const override;

    enum ItemId : UINT {
        SndBtnId = 200,
        AddHost1Id,
        RemoveHost1Id,
        SortHosts1Id,
        AddMessage1Id,
        RemoveMessage1Id,
        SortMessages1Id,
        Clearreceived1Id,
        ToHostId,
        MsgId,
        RxId,
        StatusBarId,
    };

    HWND Rx = nullptr;
    HWND StatusBar = nullptr;
    HWND Bevel1 = nullptr;
    HWND ToHost = nullptr;
    HWND Msg = nullptr;
    HWND SndBtn = nullptr;
    HMENU EditPopup1 = nullptr;
    std::unique_ptr<quillet::UdpClient> IdUDPClient1;
    std::unique_ptr<quillet::UdpServer> IdUDPServer1;

protected:
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void createControls();
    void createEditMenu();
    void createHints();
    void createUdpComponents();
    void layOutControls();
    void densityChanged(UINT density, LPARAM suggested);
    void runCommand(UINT id);
    void scheduleRefresh(bool needed);
    void refresh();
    void runQueuedCall();
    void activated(bool active);
    static LRESULT CALLBACK msgEditRoutine(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR id, DWORD_PTR data);

    // The code page of received texts that are no UTF-8: the system's ANSI code page.
    std::unique_ptr<quillet::CodePage> legacyText_;
    quillet::MessageExchange exchange_;
    std::unique_ptr<ComboList> hostList_;
    std::unique_ptr<ComboList> messageList_;
    HWND hints_ = nullptr;
    // The log's lines, kept within its bound, and what the log shows of them.
    quillet::ReceivedLog log_;
    std::unique_ptr<LogView> logView_;
    quillet::RefreshPacing pacing_;
    // The control that had the keyboard when the window was last deactivated.
    HWND focused_ = nullptr;
    // The receive path's errors: one box per text on screen, each shown from a queued call.
    quillet::ErrorBoxes receiveErrors_;
    std::deque<std::function<void()>> queuedCalls_;
    quillet::PendingChanges pending_;
};

extern TSndForm* SndForm;
