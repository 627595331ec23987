/*
 * Hands the help file's URL to xdg-open, or to Qt's desktop services where xdg-open is not found.
 * Failure reaches the caller in two ways: the fallback throws at once, while with xdg-open the
 * function has already returned and the error box reports it later.
 */
#include "forms/HelpFile.h"

#include "forms/FormsApplication.h"
#include "forms/LocalText.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <stdexcept>

namespace {

std::runtime_error cannotOpen(const QString& path) {
    return std::runtime_error(toLocalText(QStringLiteral("No program could open the help file %1")
                                              .arg(QDir::toNativeSeparators(path))));
}

// Shown once the opener's own call has returned, outside its signal.
void reportLater(QObject* owner, const QString& path) {
    // The call is queued on owner, so the report is dropped if owner is destroyed first.
    QMetaObject::invokeMethod(
        owner, [path] { Application->showException(std::make_exception_ptr(cannotOpen(path))); },
        Qt::QueuedConnection);
}

} // namespace

void openHelpFile(QObject* owner, const QString& path, const QString& topic) {
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setFragment(topic);

    // xdg-open tells by its exit code whether anything opened the file; Qt's own launch of it
    // only tells whether it started.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            throw cannotOpen(path);
        return;
    }
    auto* process = new QProcess(owner);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, owner,
                     [owner, process, path](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status != QProcess::NormalExit || exitCode != 0)
                             reportLater(owner, path);
                     });
    // A process that fails to start never emits finished, so it is reported and deleted here.
    // Other errors are left out, as a crash also emits finished and would be reported twice.
    QObject::connect(process, &QProcess::errorOccurred, owner,
                     [owner, process, path](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         reportLater(owner, path);
                     });
    process->start(opener, {url.toString(QUrl::FullyEncoded)});
}
