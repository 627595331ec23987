/*
 * Both answers come from one case-insensitive comparison, so they agree: for "b" and "B", equal is
 * true and less is false either way round.
 */
#include "forms/LocaleCollation.h"

#include <QString>

namespace {

int compareFolded(std::string_view a, std::string_view b) {
    return QString::compare(QString::fromLocal8Bit(a.data(), qsizetype(a.size())),
                            QString::fromLocal8Bit(b.data(), qsizetype(b.size())),
                            Qt::CaseInsensitive);
}

} // namespace

bool LocaleCollation::equal(std::string_view a, std::string_view b) const {
    return compareFolded(a, b) == 0;
}

bool LocaleCollation::less(std::string_view a, std::string_view b) const {
    return compareFolded(a, b) < 0;
}
