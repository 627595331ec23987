#include "forms/Main.h"
#include "app/Application.h"
#include "app/EndOfSession.h"
#include "app/SingleInstanceGuard.h"
#include "forms/About.h"
#include "forms/Send.h"

#include <functional>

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
        application.title = QStringLiteral("Quillet");
        application.helpFileName = QStringLiteral("Quillet.html");
        application.createForm(Form1);
        application.createForm(AbtForm);
        application.createForm(SndForm, Form1->Link, std::bind_front(&TForm1::receiveFlag, Form1));
        application.run();
    } catch (...) {
        application.showException(std::current_exception());
    }
    application.destroyForms();
    return 0;
}
