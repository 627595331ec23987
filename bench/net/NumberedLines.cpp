#include "bench/net/NumberedLines.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace bench {

bool NumberedLines::countNew() {
    long long newest = -1;
    for (QTextBlock block = log_->lastBlock(); block.isValid(); block = block.previous()) {
        const QString line = block.text();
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
