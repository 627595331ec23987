#include "forms/Main.h"
#include "app/Application.h"
#include "app/EndOfSession.h"
#include "app/SingleInstanceGuard.h"
#include "forms/About.h"
#include "forms/Send.h"

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);

    // Held until the process ends; a running copy of this program or of the gateway program
    // holds the same name.
    SingleInstanceGuard guard;
    if (!guard.acquire("QuilletRun")) {
        showAlreadyRunning();
        return 0;
    }

    EndOfSession endOfSession(application);
    try {
        application.Title = QStringLiteral("Quillet");
        application.HelpFileName = QStringLiteral("Quillet.html");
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
