#include "win/Send.h"

#include "win/Application.h"
#include "win/ComboList.h"
#include "win/LocalText.h"

#include "core/presentation/SendLayout.h"
#include "core/text/AnsiCodePage.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>

TSndForm* SndForm = nullptr;

namespace {
constexpr DWORD frameStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
using namespace quillet::send_layout;
constexpr UINT queuedCallMessage = WM_APP + 3;
constexpr UINT_PTR delayTimer = 1;
constexpr UINT_PTR msgEditSubclass = 1;

// The commands of the button and the edit menu; any other (Enter and Escape in the host box)
// does nothing.
struct Command {
    UINT id;
    void (quillet::SendPresenter::*run)();
};
constexpr Command commands[] = {
    {TSndForm::SndBtnId, &quillet::SendPresenter::SndBtnClick},
    {TSndForm::AddHost1Id, &quillet::SendPresenter::AddHost1Click},
    {TSndForm::RemoveHost1Id, &quillet::SendPresenter::RemoveHost1Click},
    {TSndForm::SortHosts1Id, &quillet::SendPresenter::SortHosts1Click},
    {TSndForm::AddMessage1Id, &quillet::SendPresenter::AddMessage1Click},
    {TSndForm::RemoveMessage1Id, &quillet::SendPresenter::RemoveMessage1Click},
    {TSndForm::SortMessages1Id, &quillet::SendPresenter::SortMessages1Click},
    {TSndForm::Clearreceived1Id, &quillet::SendPresenter::Clearreceived1Click},
};

void checkItem(HMENU menu, UINT id, bool checked) {
    CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}
} // namespace

TSndForm::TSndForm(quillet::SendWindowLinks links, TApplication& application)
    : application_(application),
      Presenter(*this, std::move(links), quillet::makeAnsiCodePage(static_cast<int>(::GetACP())),
                userLocaleCollation()) {
    SndForm = this;
    createHandle(L"TSndForm", L"Send/Receive Messages", frameStyle,
                 WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, RECT{100, 100, 500, 400},
                 application_.handle(), application_.icon());
    application_.setDialogWindow(handle());
}

// The presenter, and with it the server, goes only after the controls; the main thread, busy
// here, hands no datagram to them meanwhile.
TSndForm::~TSndForm() {
    logView_.reset();
    destroyHandle();
}

void TSndForm::buildControls() {
    if (!toBuild_)
        return;
    const quillet::SendControlsToBuild given = *std::exchange(toBuild_, std::nullopt);
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    createControls();
    for (const Box which : {Box::Host, Box::Message}) {
        showItems(which, given.box(which).items);
        setBoxText(which, given.box(which).text);
    }
    showStatusText(given.statusText);
    showSortMarks(given.hostsSorted, given.messagesSorted);
    logView_->logChanged(quillet::everyShownLine(Presenter.log()));
}

void TSndForm::createControls() {
    HFONT font = application_.font(dpi::of(handle()));
    logView_ = std::make_unique<LogView>(handle(), RxId, font, Presenter.log());
    Rx = logView_->handle();
    StatusBar = createControl(handle(), font, STATUSCLASSNAMEW, nullptr,
                              CCS_NOPARENTALIGN | CCS_NORESIZE, StatusBarId);
    SendMessageW(StatusBar, SB_SIMPLE, TRUE, 0);
    Bevel1 = createControl(handle(), font, L"STATIC", nullptr, SS_ETCHEDHORZ, 0);
    const DWORD boxStyle = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    ToHost = createControl(handle(), font, L"COMBOBOX", nullptr, boxStyle, ToHostId);
    Msg = createControl(handle(), font, L"COMBOBOX", nullptr, boxStyle, MsgId);
    SndBtn =
        createControl(handle(), font, L"BUTTON", L"&Send", WS_TABSTOP | BS_PUSHBUTTON, SndBtnId);
    // The tab order is the windows' order among the stops: SndBtn, ToHost, Msg. Each box and the
    // log follows a label of no size: a screen reader names the control after it, and its access
    // key (Alt+H, Alt+M) moves to the control.
    HWND previous = HWND_TOP;
    for (auto [control, label] :
         {std::pair{SndBtn, L""}, std::pair{ToHost, L"&Host:"}, std::pair{Msg, L"&Message:"},
          std::pair{Rx, L"Received messages"}}) {
        if (*label) {
            HWND name = createControl(handle(), font, L"STATIC", label, SS_LEFT, 0);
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

    createEditMenu();
    createHints();
    layOutControls();
}

void TSndForm::createEditMenu() {
    EditPopup1.reset(CreatePopupMenu());
    AppendMenuW(EditPopup1.get(), MF_STRING, AddHost1Id, L"Add Host");
    AppendMenuW(EditPopup1.get(), MF_STRING, RemoveHost1Id, L"Remove Host");
    AppendMenuW(EditPopup1.get(), MF_STRING, SortHosts1Id, L"Sort Hosts");
    AppendMenuW(EditPopup1.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(EditPopup1.get(), MF_STRING, AddMessage1Id, L"Add Message");
    AppendMenuW(EditPopup1.get(), MF_STRING, RemoveMessage1Id, L"Remove Message");
    AppendMenuW(EditPopup1.get(), MF_STRING, SortMessages1Id, L"Sort Messages");
    AppendMenuW(EditPopup1.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(EditPopup1.get(), MF_STRING, Clearreceived1Id, L"Clear Received");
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

void TSndForm::MsgKeyPress(wchar_t& key) {
    if (key == L'\r') {
        Presenter.SndBtnClick();
        key = 0;
    }
}

void TSndForm::showSortMarks(bool hostsSorted, bool messagesSorted) {
    if (toBuild_) {
        toBuild_->hostsSorted = hostsSorted;
        toBuild_->messagesSorted = messagesSorted;
        return;
    }
    checkItem(EditPopup1.get(), SortHosts1Id, hostsSorted);
    checkItem(EditPopup1.get(), SortMessages1Id, messagesSorted);
}

std::string TSndForm::boxText(Box which) const {
    return toBuild_ ? toBuild_->box(which).text : windowText(box(which));
}

void TSndForm::setBoxText(Box which, const std::string& text) {
    if (toBuild_)
        toBuild_->box(which).text = text;
    else
        setWindowText(box(which), text);
}

void TSndForm::showItems(Box which, const std::vector<std::string>& items) {
    if (toBuild_)
        toBuild_->box(which).items = items;
    else
        showComboItems(box(which), items);
}

// Until the log view is built, the log alone holds the lines; the view takes them when built.
void TSndForm::logChanged(quillet::ReceivedLog::Update update) {
    if (!toBuild_)
        logView_->logChanged(update);
}

void TSndForm::clearLog() {
    if (!toBuild_)
        logView_->clear();
}

void TSndForm::showStatusText(const std::string& text) {
    if (toBuild_) {
        toBuild_->statusText = text;
        return;
    }
    SendMessageW(StatusBar, SB_SETTEXTW, SB_SIMPLEID,
                 reinterpret_cast<LPARAM>(fromLocalText(text).c_str()));
}

bool TSndForm::inFront() const {
    return IsWindowVisible(handle()) && GetForegroundWindow() == handle();
}

void TSndForm::bringUp() {
    buildControls();
    ShowWindow(handle(), SW_SHOW);
    SetWindowPos(handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    application_.bringToFront(handle());
}

void TSndForm::post(std::function<void()> call) {
    queuedCalls_.push_back(std::move(call));
    PostMessageW(handle(), queuedCallMessage, 0, 0);
}

void TSndForm::postAfter(std::chrono::milliseconds delay, std::function<void()> call) {
    delayedCall_ = std::move(call);
    SetTimer(handle(), delayTimer, static_cast<UINT>(delay.count()), nullptr);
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

// One call for each message; a call that opens a box lets the next ones run inside its loop.
void TSndForm::runQueuedCall() {
    if (queuedCalls_.empty())
        return;
    const auto call = std::move(queuedCalls_.front());
    queuedCalls_.pop_front();
    call();
}

void TSndForm::runDelayedCall() {
    KillTimer(handle(), delayTimer);
    if (const auto call = std::exchange(delayedCall_, nullptr))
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
    if (toBuild_)
        return;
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
    dpi::setChildrenFont(handle(), application_.font(density));
    dpi::takeSuggestedRect(handle(), suggested);
    layOutControls();
}

void TSndForm::onSize(HWND, UINT, int, int) {
    layOutControls();
}

// Menu items and the button's click run their command; the button's other notifications and the
// boxes' do nothing.
void TSndForm::onCommand(HWND, int id, HWND control, UINT notification) {
    if (control && (control != SndBtn || notification != BN_CLICKED))
        return;
    for (const Command& command : commands)
        if (command.id == static_cast<UINT>(id))
            return (Presenter.*command.run)();
}

bool TSndForm::contextMenu(HWND window, LPARAM lParam) {
    if (window != SndBtn)
        return false;
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (lParam == -1) { // from the keyboard: below the button
        RECT button{};
        GetWindowRect(SndBtn, &button);
        at = {button.left, button.bottom};
    }
    Presenter.EditPopup1Popup();
    TrackPopupMenu(EditPopup1.get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, handle(),
                   nullptr);
    return true;
}

void TSndForm::onActivate(HWND, UINT state, HWND, BOOL) {
    activated(state != WA_INACTIVE);
}

void TSndForm::onSetFocus(HWND, HWND) {
    activated(true);
}

void TSndForm::onTimer(HWND, UINT id) {
    if (id == delayTimer)
        runDelayedCall();
}

// A save that fails throws, and the window stays open.
void TSndForm::onClose(HWND) {
    FormClose();
    ShowWindow(handle(), SW_HIDE);
}

BOOL TSndForm::onQueryEndSession(HWND) {
    return TRUE;
}

// How the dialog keys move the focus: to the control given, or to the next or previous stop. A
// label's access key goes to its label and then on to the next stop.
HWND TSndForm::onNextDlgCtl(HWND, HWND target, BOOL isHandle) {
    HWND focus = isHandle ? target : GetNextDlgTabItem(handle(), GetFocus(), target != nullptr);
    if (focus)
        SetFocus(focus);
    return nullptr;
}

LRESULT TSndForm::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = handle();
    switch (message) {
    case WM_SHOWWINDOW: // however the window comes to be shown, its controls are there
        if (wParam)
            buildControls();
        return defaultHandler(message, wParam, lParam);
    case WM_SIZE:
        return HANDLE_WM_SIZE(window, wParam, lParam, crack(&TSndForm::onSize));
    case WM_DPICHANGED:
        densityChanged(HIWORD(wParam), lParam);
        return 0;
    case WM_NEXTDLGCTL:
        return HANDLE_WM_NEXTDLGCTL(window, wParam, lParam, crack(&TSndForm::onNextDlgCtl));
    case WM_COMMAND:
        return HANDLE_WM_COMMAND(window, wParam, lParam, crack(&TSndForm::onCommand));
    case WM_CONTEXTMENU:
        // The coordinates are signed (screens left of the main one), which the cracker loses.
        return contextMenu(reinterpret_cast<HWND>(wParam), lParam)
                   ? 0
                   : defaultHandler(message, wParam, lParam);
    case WM_ACTIVATE:
        return HANDLE_WM_ACTIVATE(window, wParam, lParam, crack(&TSndForm::onActivate));
    case WM_SETFOCUS:
        return HANDLE_WM_SETFOCUS(window, wParam, lParam, crack(&TSndForm::onSetFocus));
    case WM_TIMER:
        return HANDLE_WM_TIMER(window, wParam, lParam, crack(&TSndForm::onTimer));
    case WM_CLOSE:
        return HANDLE_WM_CLOSE(window, wParam, lParam, crack(&TSndForm::onClose));
    case WM_QUERYENDSESSION:
        return HANDLE_WM_QUERYENDSESSION(window, wParam, lParam,
                                         crack(&TSndForm::onQueryEndSession));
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
            form->application_.showException(std::current_exception());
            return 0; // the key went to the handler that failed
        }
        if (key == 0)
            return 0;
        wParam = key;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}
