#pragma once

#include "win/Dpi.h"
#include "win/GdiHandles.h"
#include "win/HandOver.h"

#include "core/settings/SettingsFile.h"
#include "core/shell/FormList.h"
#include "core/shell/TrayPorts.h"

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
class TApplication final : public quillet::ApplicationShell {
public:
    TApplication();
    ~TApplication() override;

    std::wstring title;
    std::wstring helpFile;
    bool showMainForm = true;

    // Builds a window from what it is given, keeps it for teardown and points `form` at it. An
    // error of its creation handler is shown and start-up goes on.
    template <typename Form, typename... Given> void createForm(Form*& form, Given&&... given);
    // Runs the message loop until terminate.
    void run();
    void terminate() override;
    // The error box: caption title, the error icon and OK.
    void showException(std::exception_ptr error) override;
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

    HICON icon() const { return icon_.get(); }
    // What the tray icon needs.
    quillet::IconPictureRef applicationIcon() const override;
    void minimize() override;
    void restore() override;
    void setOnMinimize(quillet::TNotifyEvent handler) override { onMinimize_ = std::move(handler); }
    void setOnRestore(quillet::TNotifyEvent handler) override { onRestore_ = std::move(handler); }
    void showTaskbarWindow(quillet::ShowCommand command) override;
    void setForegroundTaskbarWindow() override;
    void showMessageBox(std::string_view text, std::string_view caption) override;
    quillet::HandOver& mainThreadHandOver() { return *handOver_; }
    // The executable's path, and the settings file beside the executable.
    const std::wstring& exeName() const { return exeName_; }
    // Decided at the first load, once the tray icon is up, so that a run's loads and saves meet in
    // one file.
    const quillet::SettingsFile& settingsFile() const;
    // Windows whose keyboard follows dialog rules (Tab between controls).
    void setDialogWindow(HWND window) { dialogWindow_ = window; }

private:
    std::wstring exeName_;
    mutable std::optional<quillet::SettingsFile> settingsFile_;
    dpi::Fonts fonts_{11, FW_NORMAL};
    IconHandle icon_;
    HWND mainWindow_ = nullptr;
    HWND dialogWindow_ = nullptr;
    bool minimized_ = false;
    quillet::TNotifyEvent onMinimize_;
    quillet::TNotifyEvent onRestore_;
    std::unique_ptr<WindowHandOver> handOver_;
    quillet::FormList forms_{[this](std::exception_ptr error) { showException(error); }};
};

extern TApplication* Application;

// The box that refuses a second copy; its caption is the executable's name.
void showAlreadyRunning();
// The error box: the error icon and OK.
void showErrorBox(HWND owner, const std::wstring& caption, std::exception_ptr error);

template <typename Form, typename... Given>
void TApplication::createForm(Form*& form, Given&&... given) {
    Form& created = forms_.add(form, std::forward<Given>(given)...);
    if (!mainWindow_)
        mainWindow_ = created.handle();
    forms_.runFormCreate(created);
}
