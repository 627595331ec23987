#include "win/Main.h"
#include "win/About.h"
#include "win/Application.h"
#include "win/Send.h"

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
        application.Title = L"Quillet";
        application.HelpFile = L"Quillet.html";
        application.CreateForm(Form1);
        application.CreateForm(AbtForm);
        application.CreateForm(SndForm);
        application.ShowMainForm = false;
        application.Run();
    } catch (...) {
        application.ShowException(std::current_exception());
    }
    application.DestroyForms();
    return 0;
}
