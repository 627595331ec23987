/*
 * Runs the program's Win32 message loop and keeps what its windows share: title, icon, settings
 * file, main window and minimized state. The first form created supplies the main window, which
 * then owns the message boxes. Teardown goes through destroyForms, from the destructor or from
 * endSession, and clears that window.
 */
#include "win/Application.h"

#include "win/Pictures.h"

#include "core/presentation/Texts.h"
#include "core/settings/SettingsPlace.h"
#include "core/settings/SystemPath.h"
#include "core/shell/ErrorText.h"
#include "core/shell/WindowsText.h"

#include <commctrl.h>
#include <ranges>

TApplication* Application = nullptr;

namespace {

// The default title: the executable's file name without its extension.
std::wstring titleOf(const std::wstring& path) {
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // kept. Only the last dot is cut at: C:\Apps\tool.v2.exe gives tool.v2.
    std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    if (const auto dot = name.find_last_of(L'.'); dot != std::wstring::npos)
        name.resize(dot);
    return name;
}

} // namespace

TApplication::TApplication() {
    Application = this;
    const std::string path = quillet::system_path::executablePath();
    exeName_ = quillet::windows_text::widen(path);
    title = titleOf(exeName_);
    icon_ = makeApplicationIcon(32);
    handOver_ = std::make_unique<WindowHandOver>();
}

TApplication::~TApplication() {
    // The windows go first, while the hand-over and the global pointer still exist.
    destroyForms();
    handOver_.reset();
    Application = nullptr;
}

const quillet::SettingsFile& TApplication::settingsFile() const {
    if (!settingsFile_)
        settingsFile_ = quillet::settingsFileForProcess(quillet::system_path::executablePath());
    return *settingsFile_;
}

HWND TApplication::handle() const {
    return mainWindow_;
}

void TApplication::run() {
    MSG message;
    // Zero means WM_QUIT and -1 an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // IsDialogMessageW has already translated and dispatched a message it accepts, so going on
        // would deliver it twice.
        if (dialogWindow_ && IsWindowVisible(dialogWindow_) &&
            IsDialogMessageW(dialogWindow_, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void TApplication::terminate() {
    PostQuitMessage(0);
}

void TApplication::showException(std::exception_ptr error) {
    showErrorBox(mainWindow_, title, error);
}

void showErrorBox(HWND owner, const std::wstring& caption, std::exception_ptr error) {
    // Core's error texts are UTF-8 on Windows, so that a path with any characters survives.
    const std::wstring text =
        quillet::windows_text::widen(quillet::errorBoxText(quillet::messageOf(error)));
    MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

void TApplication::minimize() {
    // The flag changes before the handler runs, so a repeated or nested call returns at once. The
    // handler is called through a copy, which outlives a replacement of onMinimize_ made during
    // the call.
    if (std::exchange(minimized_, true))
        return;
    if (const quillet::TNotifyEvent handler = onMinimize_)
        handler(this);
}

void TApplication::restore() {
    if (!std::exchange(minimized_, false))
        return;
    if (const quillet::TNotifyEvent handler = onRestore_)
        handler(this);
}

quillet::IconPictureRef TApplication::applicationIcon() const {
    // The picture gets a copy of the icon, so icon_ stays this object's own.
    return iconPicture(IconHandle(CopyIcon(icon_.get())));
}

void TApplication::showTaskbarWindow(quillet::ShowCommand command) {
    ShowWindow(handle(), command == quillet::ShowCommand::Hide ? SW_HIDE : SW_RESTORE);
}

void TApplication::setForegroundTaskbarWindow() {
    SetForegroundWindow(handle());
}

void TApplication::showMessageBox(std::string_view text, std::string_view caption) {
    MessageBoxW(mainWindow_, quillet::windows_text::widen(text).c_str(),
                quillet::windows_text::widen(caption).c_str(), MB_OK);
}

void TApplication::bringToFront(HWND shown) {
    // GetLastActivePopup gives back the main window itself when no popup of it was active last;
    // the window just shown is then used.
    HWND window = GetLastActivePopup(mainWindow_);
    if (!window || window == mainWindow_)
        window = shown;
    if (window && IsWindowVisible(window) && IsWindowEnabled(window))
        SetForegroundWindow(window);
}

void TApplication::destroyForms() {
    forms_.destroyAll();
    mainWindow_ = nullptr;
}

void TApplication::endSession() {
    destroyForms();
    // ExitProcess does not unwind the stack, so the windows are torn down explicitly before it.
    ExitProcess(0);
}

// Shown before the application object exists: its caption, the title that object would have, is
// taken from the executable's path alone.
void showAlreadyRunning() {
    std::wstring path(32768, L'\0');
    // The returned length leaves out the terminating null, so the resize cuts the buffer to the
    // path itself.
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    MessageBoxW(nullptr, quillet::windows_text::widen(quillet::texts::alreadyRunning).c_str(),
                titleOf(path).c_str(), MB_OK);
}
