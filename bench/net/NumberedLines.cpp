/*
 * Counts new log lines by their numbers, walking backwards so that older lines are not read again.
 */
#include "bench/net/NumberedLines.h"

#include "forms/LogView.h"

#include <algorithm>

namespace bench {

bool NumberedLines::countNew() {
    long long newest = -1;
    for (std::size_t i = log_->position().lineCount(); i-- > 0;) {
        const QString line = log_->lineText(i);
        const auto at = line.indexOf(mark_);
        const long long number = at < 0 ? -1 : line.mid(at + mark_.size()).toLongLong();
        if (number <= newest_)
            break;
        newest = std::max(newest, number);
        ++counted_;
    }
    if (newest <= newest_)
        return false;
    newest_ = newest;
    return true;
}

} // namespace bench
