#pragma once

class QObject;
class QString;

// Opens the help file `path` in the desktop's browser at its anchor `topic`. A desktop that has
// no program to open it is reported in the error box as soon as its opener gives up. The opener
// belongs to `owner`.
void openHelpFile(QObject* owner, const QString& path, const QString& topic);
