#pragma once

#include <QLatin1String>

class LogView;

namespace bench {

// Counts the lines of numbered datagrams ("<mark><number>") that reach the Send/Receive window's
// log. The log keeps only its most recent lines, so its line count says nothing in a flood: each
// time the log changes, the counter walks back from its last line to the newest one it counted.
class NumberedLines final {
public:
    NumberedLines(const LogView* log, QLatin1String mark) : log_(log), mark_(mark) {}

    // Counts the lines that came since the last call; true when there were any.
    bool countNew();
    int counted() const { return counted_; }

private:
    const LogView* log_;
    QLatin1String mark_;
    long long newest_ = -1;
    int counted_ = 0;
};

} // namespace bench
