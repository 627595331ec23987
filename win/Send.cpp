#include "win/Send.h"

#include "win/Application.h"
#include "win/LocalText.h"
#include "win/Main.h"

#include "core/settings/SendFormSettings.h"
#include "core/text/AnsiCodePage.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>

TSndForm* SndForm = nullptr;

namespace {
constexpr DWORD frameStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr int stripHeight = 41;
constexpr int rowTop = 8;
constexpr int rowHeight = 21;
constexpr int statusHeight = 21;
constexpr int msgLeft = 200;
constexpr int msgRightGap = 2;
constexpr int dropDownItems = 8;
constexpr UINT refreshMessage = WM_APP + 2;
constexpr UINT queuedCallMessage = WM_APP + 3;
constexpr UINT_PTR refreshTimer = 1;
constexpr UINT_PTR msgEditSubclass = 1;
} // namespace

TSndForm::TSndForm()
    : legacyText_(quillet::makeAnsiCodePage(static_cast<int>(::GetACP()))),
      exchange_(*this, *this, Form1->Link, *legacyText_),
      receiveErrors_(
          [this](std::function<void()> call) {
              queuedCalls_.push_back(std::move(call));
              PostMessageW(handle(), queuedCallMessage, 0, 0);
          },
          [](std::exception_ptr error) { Application->showException(error); }) {
    SndForm = this;
    createHandle(L"TSndForm", L"Send/Receive Messages", frameStyle,
                 WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, RECT{100, 100, 500, 400},
                 Application->handle(), Application->icon());
    createControls();
    createUdpComponents();
    Application->setDialogWindow(handle());
}

// The server goes first, before any control: no datagram can then reach a destroyed control.
TSndForm::~TSndForm() {
    IdUDPServer1.reset();
    IdUDPClient1.reset();
    logView_.reset();
    destroyHandle();
    DestroyMenu(EditPopup1);
}

void TSndForm::createControls() {
    logView_ =
        std::make_unique<LogView>(handle(), RxId, Application->font(dpi::of(handle())), log_);
    Rx = logView_->handle();
    StatusBar = createControl(handle(), STATUSCLASSNAMEW, nullptr, CCS_NOPARENTALIGN | CCS_NORESIZE,
                              StatusBarId);
    SendMessageW(StatusBar, SB_SIMPLE, TRUE, 0);
    Bevel1 = createControl(handle(), L"STATIC", nullptr, SS_ETCHEDHORZ, 0);
    const DWORD boxStyle = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    ToHost = createControl(handle(), L"COMBOBOX", nullptr, boxStyle, ToHostId);
    Msg = createControl(handle(), L"COMBOBOX", nullptr, boxStyle, MsgId);
    SndBtn = createControl(handle(), L"BUTTON", L"&Send", WS_TABSTOP | BS_PUSHBUTTON, SndBtnId);
    // The tab order is the windows' order among the stops: SndBtn, ToHost, Msg. Each box and the
    // log follows a label of no size: a screen reader names the control after it, and its access
    // key (Alt+H, Alt+M) moves to the control.
    HWND previous = HWND_TOP;
    for (auto [control, label] :
         {std::pair{SndBtn, L""}, std::pair{ToHost, L"&Host:"}, std::pair{Msg, L"&Message:"},
          std::pair{Rx, L"Received messages"}}) {
        if (*label) {
            HWND name = createControl(handle(), L"STATIC", label, SS_LEFT, 0);
            SetWindowPos(name, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            previous = name;
        }
        SetWindowPos(control, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        previous = control;
    }
    for (HWND box : {ToHost, Msg})
        SendMessageW(box, CB_SETMINVISIBLE, dropDownItems, 0);
    COMBOBOXINFO msgParts{};
    msgParts.cbSize = sizeof msgParts;
    GetComboBoxInfo(Msg, &msgParts);
    SetWindowSubclass(msgParts.hwndItem, &TSndForm::msgEditRoutine, msgEditSubclass,
                      reinterpret_cast<DWORD_PTR>(this));

    hostList_ = std::make_unique<ComboList>(ToHost);
    messageList_ = std::make_unique<ComboList>(Msg);
    createEditMenu();
    createHints();
    layOutControls();
}

void TSndForm::createEditMenu() {
    EditPopup1 = CreatePopupMenu();
    AppendMenuW(EditPopup1, MF_STRING, AddHost1Id, L"Add Host");
    AppendMenuW(EditPopup1, MF_STRING, RemoveHost1Id, L"Remove Host");
    AppendMenuW(EditPopup1, MF_STRING, SortHosts1Id, L"Sort Hosts");
    AppendMenuW(EditPopup1, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(EditPopup1, MF_STRING, AddMessage1Id, L"Add Message");
    AppendMenuW(EditPopup1, MF_STRING, RemoveMessage1Id, L"Remove Message");
    AppendMenuW(EditPopup1, MF_STRING, SortMessages1Id, L"Sort Messages");
    AppendMenuW(EditPopup1, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(EditPopup1, MF_STRING, Clearreceived1Id, L"Clear Received");
}

// Hints show when the mouse rests on a control, the edit parts of the boxes included.
void TSndForm::createHints() {
    hints_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0,
                             0, 0, 0, handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    const auto hint = [this](HWND control, const wchar_t* text) {
        TOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = handle();
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = const_cast<wchar_t*>(text);
        SendMessageW(hints_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    };
    hint(SndBtn, L"Right click to edit");
    hint(Rx, L"Received messages");
    for (auto [box, text] :
         {std::pair{ToHost, L"Enter IP or name"}, std::pair{Msg, L"Enter Message"}}) {
        hint(box, text);
        COMBOBOXINFO parts{};
        parts.cbSize = sizeof parts;
        if (GetComboBoxInfo(box, &parts))
            hint(parts.hwndItem, text);
    }
}

void TSndForm::createUdpComponents() {
    IdUDPClient1 = std::make_unique<quillet::UdpClient>();
    IdUDPServer1 = std::make_unique<quillet::UdpServer>(
        Application->mainThreadHandOver(),
        [this](const quillet::ReceivedDatagram& datagram) { IdUDPServer1UDPRead(datagram); },
        [this](std::exception_ptr error) { receiveErrors_.report(error); });
}

void TSndForm::FormCreate() {
    auto settings = quillet::loadSendFormSettings(Application->settingsFile());
    moveOuter(settings.place.left, settings.place.top);
    resizeOuter(settings.place.width, settings.place.height);
    IdUDPClient1->setPort(settings.port);
    IdUDPServer1->setDefaultPort(settings.port);
    quillet::restoreLists(settings, hostList_->list(), messageList_->list());
    hostList_->showItems();
    messageList_->showItems();
    IdUDPServer1->open();
    Form1->Link.Status(*this);
}

void TSndForm::FormClose() {
    quillet::saveSendFormSettings(Application->settingsFile(),
                                  quillet::settingsOf(outerPlace(), IdUDPClient1->port(),
                                                      hostList_->list(), messageList_->list()));
}

void TSndForm::SendText(const std::string& text, const std::string& host) {
    quillet::sendTextThrough(*IdUDPClient1, text, host);
}

void TSndForm::SndBtnClick() {
    exchange_.sendButtonClick();
}

void TSndForm::MsgKeyPress(wchar_t& key) {
    if (key == L'\r') {
        SndBtnClick();
        key = 0;
    }
}

void TSndForm::IdUDPServer1UDPRead(const quillet::ReceivedDatagram& datagram) {
    exchange_.datagramReceived(datagram);
}

// The check marks follow the lists' flags, which the settings file may have set.
void TSndForm::EditPopup1Popup() {
    CheckMenuItem(EditPopup1, SortMessages1Id,
                  MF_BYCOMMAND | (messageList_->list().sorted() ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(EditPopup1, SortHosts1Id,
                  MF_BYCOMMAND | (hostList_->list().sorted() ? MF_CHECKED : MF_UNCHECKED));
}

void TSndForm::AddHost1Click() {
    hostList_->add();
}

void TSndForm::RemoveHost1Click() {
    hostList_->remove();
}

namespace {
// Inverts the item's check mark and answers the new one.
bool toggleCheck(HMENU menu, UINT id) {
    const bool checked = !(GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED);
    CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    return checked;
}
} // namespace

void TSndForm::SortHosts1Click() {
    hostList_->setSorted(toggleCheck(EditPopup1, SortHosts1Id));
}

void TSndForm::AddMessage1Click() {
    messageList_->add();
}

void TSndForm::RemoveMessage1Click() {
    messageList_->remove();
}

void TSndForm::SortMessages1Click() {
    messageList_->setSorted(toggleCheck(EditPopup1, SortMessages1Id));
}

void TSndForm::Clearreceived1Click() {
    log_.clear();
    logView_->clear();
}

// The settings keep the place in screen pixels and the size at 96 pixels per inch, so that a file
// written on one screen gives the window the same size on a screen of another density.
quillet::OuterPlace TSndForm::outerPlace() const {
    RECT bounds{};
    GetWindowRect(handle(), &bounds);
    const UINT density = dpi::of(handle());
    return {bounds.left, bounds.top, dpi::unscale(bounds.right - bounds.left, density),
            dpi::unscale(bounds.bottom - bounds.top, density)};
}

void TSndForm::moveOuter(int left, int top) {
    SetWindowPos(handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TSndForm::resizeOuter(int width, int height) {
    const UINT density = dpi::of(handle());
    SetWindowPos(handle(), nullptr, 0, 0, dpi::scale(width, density), dpi::scale(height, density),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string TSndForm::hostText() const {
    return pending_.host(windowText(ToHost));
}

void TSndForm::setHostText(const std::string& host) {
    scheduleRefresh(pending_.setHost(host));
}

std::string TSndForm::messageText() const {
    return windowText(Msg);
}

void TSndForm::setMessageText(const std::string& text) {
    setWindowText(Msg, text);
}

void TSndForm::addLogLine(const std::string& utf8Line) {
    log_.add(utf8Line);
    scheduleRefresh(pending_.logLineAdded());
}

void TSndForm::setStatusText(const std::string& text) {
    scheduleRefresh(pending_.setStatus(text));
}

void TSndForm::showAndBringToFront() {
    scheduleRefresh(pending_.bringToFront());
}

bool TSndForm::receiveFlag() const {
    return Form1->ReceiveFlag();
}

void TSndForm::scheduleRefresh(bool needed) {
    if (needed)
        PostMessageW(handle(), refreshMessage, 0, 0);
}

// The log takes a burst of lines in one insertion; the status text, the host box and the raising
// of the window take the last value the burst gave them.
void TSndForm::refresh() {
    KillTimer(handle(), refreshTimer);
    if (const auto delay =
            pacing_.delayBeforeRefresh(quillet::RefreshPacing::Clock::now(), log_.waitingLines())) {
        SetTimer(handle(), refreshTimer, static_cast<UINT>(delay->count()), nullptr);
        return;
    }
    const auto changes = pending_.take();
    logView_->logChanged(log_.takeUpdate());
    if (changes.status)
        SendMessageW(StatusBar, SB_SETTEXTW, SB_SIMPLEID,
                     reinterpret_cast<LPARAM>(fromLocalText(*changes.status).c_str()));
    if (changes.host)
        setWindowText(ToHost, *changes.host);
    if (changes.bringToFront) {
        ShowWindow(handle(), SW_SHOW);
        SetWindowPos(handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        Application->bringToFront(handle());
    }
}

// One call for each message; a call that opens a box lets the next ones run inside its loop.
void TSndForm::runQueuedCall() {
    if (queuedCalls_.empty())
        return;
    const auto call = std::move(queuedCalls_.front());
    queuedCalls_.pop_front();
    call();
}

// The keyboard goes back to the control that had it when the window was left, and on the first
// activation to the first control in the tab order.
void TSndForm::activated(bool active) {
    if (!active) {
        HWND focus = GetFocus();
        if (focus && IsChild(handle(), focus))
            focused_ = focus;
        return;
    }
    if (!focused_ || !IsWindow(focused_) || !IsChild(handle(), focused_))
        focused_ = GetNextDlgTabItem(handle(), nullptr, FALSE);
    if (focused_)
        SetFocus(focused_);
}

void TSndForm::layOutControls() {
    const UINT density = dpi::of(handle());
    const auto px = [density](int designPixels) { return dpi::scale(designPixels, density); };
    RECT client{};
    GetClientRect(handle(), &client);
    const int w = client.right;
    const int h = client.bottom;
    // A combo box's height includes its drop-down list.
    const int listHeight = px(rowHeight + dropDownItems * 16 + 2);
    const int strip = px(stripHeight);
    const int status = px(statusHeight);
    MoveWindow(SndBtn, px(4), px(rowTop), px(49), px(rowHeight), TRUE);
    MoveWindow(ToHost, px(56), px(rowTop), px(137), listHeight, TRUE);
    MoveWindow(Msg, px(msgLeft), px(rowTop), std::max(0, w - px(msgRightGap) - px(msgLeft)),
               listHeight, TRUE);
    MoveWindow(Bevel1, 0, strip - px(2), w, px(2), TRUE);
    MoveWindow(StatusBar, 0, h - status, w, status, TRUE);
    MoveWindow(Rx, 0, strip, w, std::max(0, h - strip - status), TRUE);
}

// The system suggests the place and size at the new density; the controls follow in WM_SIZE.
void TSndForm::densityChanged(UINT density, LPARAM suggested) {
    dpi::setChildrenFont(handle(), Application->font(density));
    dpi::takeSuggestedRect(handle(), suggested);
    layOutControls();
}

void TSndForm::runCommand(UINT id) {
    switch (id) {
    case SndBtnId:
        SndBtnClick();
        break;
    case AddHost1Id:
        AddHost1Click();
        break;
    case RemoveHost1Id:
        RemoveHost1Click();
        break;
    case SortHosts1Id:
        SortHosts1Click();
        break;
    case AddMessage1Id:
        AddMessage1Click();
        break;
    case RemoveMessage1Id:
        RemoveMessage1Click();
        break;
    case SortMessages1Id:
        SortMessages1Click();
        break;
    case Clearreceived1Id:
        Clearreceived1Click();
        break;
    default:
        break; // Enter and Escape in the host box do nothing
    }
}

LRESULT TSndForm::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        layOutControls();
        return 0;
    case WM_DPICHANGED:
        densityChanged(HIWORD(wParam), lParam);
        return 0;
    case WM_NEXTDLGCTL: {
        // How the dialog keys move the focus: to the control given, or to the next or previous
        // stop. A label's access key goes to its label and then on to the next stop.
        HWND focus = lParam ? reinterpret_cast<HWND>(wParam)
                            : GetNextDlgTabItem(handle(), GetFocus(), wParam != 0);
        if (focus)
            SetFocus(focus);
        return 0;
    }
    case WM_COMMAND:
        if (reinterpret_cast<HWND>(lParam) == SndBtn && HIWORD(wParam) != BN_CLICKED)
            return 0;
        if (lParam == 0 || reinterpret_cast<HWND>(lParam) == SndBtn)
            runCommand(LOWORD(wParam));
        return 0;
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == SndBtn) {
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (lParam == -1) { // from the keyboard: below the button
                RECT button{};
                GetWindowRect(SndBtn, &button);
                at = {button.left, button.bottom};
            }
            EditPopup1Popup();
            TrackPopupMenu(EditPopup1, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, handle(),
                           nullptr);
            return 0;
        }
        return defaultHandler(message, wParam, lParam);
    case WM_ACTIVATE:
        activated(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_SETFOCUS:
        activated(true);
        return 0;
    case WM_TIMER:
        if (wParam == refreshTimer)
            refresh();
        return 0;
    case WM_CLOSE:
        // A save that fails throws, and the window stays open.
        FormClose();
        ShowWindow(handle(), SW_HIDE);
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case refreshMessage:
        refresh();
        return 0;
    case queuedCallMessage:
        runQueuedCall();
        return 0;
    default:
        return defaultHandler(message, wParam, lParam);
    }
}

LRESULT CALLBACK TSndForm::msgEditRoutine(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR data) {
    auto* form = reinterpret_cast<TSndForm*>(data);
    if (message == WM_GETDLGCODE && lParam && reinterpret_cast<MSG*>(lParam)->wParam == VK_RETURN)
        return DLGC_WANTALLKEYS | DefSubclassProc(edit, message, wParam, lParam);
    if (message == WM_CHAR) {
        auto key = static_cast<wchar_t>(wParam);
        try {
            form->MsgKeyPress(key);
        } catch (...) {
            Application->showException(std::current_exception());
            return 0; // the key went to the handler that failed
        }
        if (key == 0)
            return 0;
        wParam = key;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}
