#pragma once

#include "win/Dpi.h"
#include "win/GdiHandles.h"
#include "win/HandOver.h"
#include "win/Traycomp.h"

#include "core/settings/SettingsFile.h"

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The application object: title, help file, the program's windows in creation order, the message
// loop and the error box.
class TApplication final : public TrayShell {
public:
    TApplication();
    ~TApplication() override;

    std::wstring title;
    std::wstring helpFile;
    bool showMainForm = true;

    // Creates a window, keeps it for teardown and points `form` at it before its construction
    // ends. An error of its creation handler is shown and start-up goes on.
    template <typename Form> void createForm(Form*& form);
    // Runs the message loop until terminate.
    void run();
    void terminate() override;
    // The error box: caption title, the error icon and OK.
    void showException(std::exception_ptr error);
    // Brings the most recently active window of the program (the one just shown when none of them
    // has been active yet) to the foreground, provided it is visible and enabled.
    void bringToFront(HWND shown);
    // Tears the windows down, the last created first.
    void destroyForms();
    // The system ends the user's session: no save, teardown, and the process ends.
    [[noreturn]] void endSession();

    // The window that owns the program's boxes and menus: the main window once it exists.
    HWND handle() const;
    // The program's font at a density.
    HFONT font(UINT dpi) { return fonts_.at(dpi); }

    // What the tray icon needs.
    HICON icon() const override { return icon_.get(); }
    void minimize() override;
    void restore() override;
    void setOnMinimize(std::function<void()> handler) override { onMinimize_ = std::move(handler); }
    void setOnRestore(std::function<void()> handler) override { onRestore_ = std::move(handler); }
    HWND taskbarWindow() const override { return handle(); }
    void showMessageBox(const std::wstring& text, const std::wstring& caption) override;
    quillet::HandOver& mainThreadHandOver() { return *handOver_; }
    // The executable's folder, and the settings file beside the executable.
    const std::wstring& exeName() const { return exeName_; }
    std::wstring exeFolder() const;
    // Decided at the first load, once the tray icon is up, so that a run's loads and saves meet in
    // one file.
    const quillet::SettingsFile& settingsFile() const;
    // Windows whose keyboard follows dialog rules (Tab between controls).
    void setDialogWindow(HWND window) { dialogWindow_ = window; }

private:
    void keep(std::function<void()> destroy);

    std::wstring exeName_;
    mutable std::optional<quillet::SettingsFile> settingsFile_;
    dpi::Fonts fonts_{11, FW_NORMAL};
    IconHandle icon_;
    HWND mainWindow_ = nullptr;
    HWND dialogWindow_ = nullptr;
    bool minimized_ = false;
    std::function<void()> onMinimize_;
    std::function<void()> onRestore_;
    std::unique_ptr<WindowHandOver> handOver_;
    std::vector<std::function<void()>> destroyers_; // in creation order
};

extern TApplication* Application;

// The box that refuses a second copy; its caption is the executable's name.
void showAlreadyRunning();
// The error box: the error icon and OK.
void showErrorBox(HWND owner, const std::wstring& caption, std::exception_ptr error);

template <typename Form> void TApplication::createForm(Form*& form) {
    form = new Form(); // its constructor sets the pointer first thing as well
    keep([&form] { delete std::exchange(form, nullptr); });
    if (!mainWindow_)
        mainWindow_ = form->handle();
    if constexpr (requires { form->FormCreate(); }) {
        try {
            form->FormCreate();
        } catch (...) {
            showException(std::current_exception());
        }
    }
}
