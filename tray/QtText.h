#pragma once

#include <QString>

#include <string_view>

namespace quillet {

// One of the program's own texts (ASCII) as Qt shows it.
inline QString qtText(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace quillet
