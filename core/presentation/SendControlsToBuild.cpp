/*
 * Rebuilds one update from the log by copying its shown lines, in index order, into `added`.
 */
#include "core/presentation/SendControlsToBuild.h"

namespace quillet {

ReceivedLog::Update everyShownLine(const ReceivedLog& log) {
    ReceivedLog::Update update;
    update.added.reserve(log.shownLines());
    for (std::size_t i = 0; i < log.shownLines(); ++i)
        update.added.push_back(log.shownLine(i));
    return update;
}

} // namespace quillet
