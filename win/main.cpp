#include "win/Main.h"
#include "win/About.h"
#include "win/Application.h"
#include "win/ComApartment.h"
#include "win/DelayLoadFailure.h"
#include "win/Send.h"

#include "core/presentation/Texts.h"
#include "core/shell/WindowsText.h"

#include <windows.h>

#include <memory>
#include <optional>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    showDelayLoadFailures();
    // Held, never released, until the process ends; a running copy of this program or of the
    // gateway program holds the same name. Asked first: a refused start looks at nothing else
    // (not the settings' place) and makes no window.
    CreateMutexW(nullptr, FALSE, L"QuilletRun");
    if (GetLastError() != 0) {
        showAlreadyRunning();
        return 0;
    }

    std::unique_ptr<ComApartment> com;
    std::optional<TApplication> application;
    try {
        application.emplace();
        application->title = quillet::windows_text::widen(quillet::texts::programName);
        application->helpFile = quillet::windows_text::widen(quillet::texts::helpFile);
        application->createForm(Form1, *application);
        // The icon is in the tray now. What only the other windows and the help need (COM,
        // Winsock) is loaded from here on, not before the icon; the common controls with the
        // first window that shows them.
        com = std::make_unique<ComApartment>();
        application->createForm(AbtForm, application->handle(), application->icon());
        application->createForm(
            SndForm,
            quillet::SendWindowLinks{
                application->settingsFile(), application->mainThreadHandOver(), Form1->Link,
                [] { return Form1->receiveFlag(); },
                [](std::exception_ptr error) { Application->showException(error); }},
            *application);
        application->showMainForm = false;
        application->run();
    } catch (...) {
        // An application object that could not be made has no windows to own the box.
        if (application)
            application->showException(std::current_exception());
        else
            showErrorBox(nullptr, L"Quillet", std::current_exception());
    }
    if (application)
        application->destroyForms();
    return 0;
}
