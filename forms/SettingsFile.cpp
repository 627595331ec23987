/*
 * Needs a live QCoreApplication, since the settings path is derived from its executable's path.
 */
#include "forms/SettingsFile.h"

#include "core/settings/SettingsPath.h"

#include <QCoreApplication>
#include <QFile>

std::string settingsFilePath() {
    return quillet::settingsPathFor(
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
}
