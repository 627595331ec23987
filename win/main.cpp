#include "win/Main.h"
#include "win/About.h"
#include "win/Application.h"
#include "win/Send.h"

#include "core/presentation/Texts.h"
#include "core/shell/WindowsText.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    TApplication application;

    // Held, never released, until the process ends; a running copy of this program or of the
    // gateway program holds the same name.
    CreateMutexW(nullptr, FALSE, L"QuilletRun");
    if (GetLastError() != 0) {
        showAlreadyRunning();
        return 0;
    }

    try {
        application.title = quillet::windows_text::widen(quillet::texts::programName);
        application.helpFile = quillet::windows_text::widen(quillet::texts::helpFile);
        application.createForm(Form1);
        application.createForm(AbtForm);
        application.createForm(SndForm);
        application.showMainForm = false;
        application.run();
    } catch (...) {
        application.showException(std::current_exception());
    }
    application.destroyForms();
    return 0;
}
