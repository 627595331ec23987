#include "forms/Main.h"
#include "app/Application.h"
#include "app/EndOfSession.h"
#include "app/SingleInstanceGuard.h"
#include "app/StdioStream.h"
#include "forms/About.h"
#include "forms/Send.h"

#include "core/presentation/Texts.h"
#include "core/shell/CommandLine.h"
#include "tray/QtText.h"

#include <functional>

int main(int argc, char* argv[]) {
    // Answered before anything starts: no lock, no socket, no settings, no display.
    if (argc > 1) {
        StdioStream out(stdout);
        StdioStream err(stderr);
        if (const auto exitCode = quillet::answerCommandLine(argc, argv, out, err))
            return *exitCode;
    }

    // Qt sees the program's name alone, so its own options (-platform, -style, ...) are not the
    // program's; the refusal above has dealt with every argument.
    char fallbackName[] = "quillet";
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    TApplication application(qtArgc, qtArgv);

    // Held until the process ends; a running copy of this program or of the gateway program
    // holds the same name.
    SingleInstanceGuard guard;
    if (!guard.acquire("QuilletRun")) {
        showAlreadyRunning();
        return 0;
    }

    EndOfSession endOfSession(application);
    try {
        application.title = quillet::qtText(quillet::texts::programName);
        application.helpFileName = quillet::qtText(quillet::texts::helpFile);
        application.createForm(Form1, application);
        application.createForm(AbtForm);
        application.createForm(SndForm,
                               sendWindowLinks(application, Form1->Link,
                                               std::bind_front(&TForm1::receiveFlag, Form1)));
        application.run();
    } catch (...) {
        application.showException(std::current_exception());
    }
    application.destroyForms();
    return 0;
}
