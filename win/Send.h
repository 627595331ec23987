#pragma once

#include "win/GdiHandles.h"
#include "win/LogView.h"
#include "win/Window.h"

#include "core/messaging/MessageWindow.h"
#include "core/presentation/SendControlsToBuild.h"
#include "core/presentation/SendPresenter.h"
#include "core/presentation/SendView.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TApplication;

// The Send/Receive window: sends a typed text to a typed host and logs what arrives. Its rules are
// the presenter's; the window draws them.
class TSndForm final : public WinControl, public quillet::SendView, public quillet::TextSender {
public:
    TSndForm(quillet::SendWindowLinks links, TApplication& application);
    ~TSndForm() override;

    void FormCreate() { Presenter.create(); }
    void FormClose() { Presenter.close(); }
    void SendText(const std::string& text, const std::string& host) override {
        Presenter.SendText(text, host);
    }
    void showAndBringToFront() { Presenter.showAndBringToFront(); }

    // Enter sends, and the key becomes 0 so that the box never sees it.
    void MsgKeyPress(wchar_t& key);

    // SendView; the place is in screen pixels, the size in pixels at 96 pixels per inch.
    std::string boxText(Box box) const override;
    void setBoxText(Box box, const std::string& text) override;
    void showItems(Box box, const std::vector<std::string>& items) override;
    void logChanged(quillet::ReceivedLog::Update update) override;
    void clearLog() override;
    void showStatusText(const std::string& text) override;
    void bringUp() override;
    bool inFront() const override;
    quillet::OuterPlace outerPlace() const override;
    void moveOuter(int left, int top) override;
    void resizeOuter(int width, int height) override;
    void post(std::function<void()> call) override;
    void postAfter(std::chrono::milliseconds delay, std::function<void()> call) override;
    void showSortMarks(bool hostsSorted, bool messagesSorted) override;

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

protected:
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HWND Rx = nullptr;
    HWND StatusBar = nullptr;
    HWND Bevel1 = nullptr;
    HWND ToHost = nullptr;
    HWND Msg = nullptr;
    HWND SndBtn = nullptr;
    MenuHandle EditPopup1;

    void buildControls();
    void createControls();
    void createEditMenu();
    void createHints();
    void layOutControls();
    HWND box(Box which) const { return which == Box::Host ? ToHost : Msg; }
    void runQueuedCall();
    void runDelayedCall();

    // Message handlers, as <windowsx.h> cracks them.
    void onSize(HWND, UINT state, int width, int height);
    void onCommand(HWND, int id, HWND control, UINT notification);
    void onActivate(HWND, UINT state, HWND other, BOOL minimized);
    void onSetFocus(HWND, HWND previous);
    void onTimer(HWND, UINT id);
    void onClose(HWND);
    BOOL onQueryEndSession(HWND);
    HWND onNextDlgCtl(HWND, HWND target, BOOL isHandle);
    // The menu key or a right click on the button; `lParam` as WM_CONTEXTMENU has it.
    bool contextMenu(HWND window, LPARAM lParam);
    void densityChanged(UINT density, LPARAM suggested);
    void activated(bool active);
    static LRESULT CALLBACK msgEditRoutine(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR id, DWORD_PTR data);

    TApplication& application_;
    HWND hints_ = nullptr;
    std::unique_ptr<LogView> logView_;
    // Built when the window is first shown; the common controls are loaded then.
    std::optional<quillet::SendControlsToBuild> toBuild_{std::in_place};
    // The control that had the keyboard when the window was last deactivated.
    HWND focused_ = nullptr;
    // Calls from the presenter, each run from a message of its own, and the one that waits for the
    // timer.
    std::deque<std::function<void()>> queuedCalls_;
    std::function<void()> delayedCall_;

public:
    // The window's rules, with its handlers (SndBtnClick, AddHost1Click, ...) under their names.
    quillet::SendPresenter Presenter;
};

extern TSndForm* SndForm;
