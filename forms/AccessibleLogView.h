#pragma once

class LogView;
class QAccessibleInterface;

// What a screen reader is told of the received-messages log: a read-only text of many lines, named
// by its hint, whose text is the log's lines and whose selection is the lines the user selected.
QAccessibleInterface* makeAccessibleLogView(LogView* view);
