#pragma once

#include <string>
#include <string_view>

namespace quillet {

// A received text made safe for one line of the log: control characters become caret marks
// ("^J" for a line feed, "^?" for DEL), and so do the UTF-8 forms of the characters that break a
// line in a text view (U+0085, U+2028, U+2029, shown as "^(NEL)", "^(LS)", "^(PS)"). No sender can
// then make a line of the log seem to come from another address.
std::string visibleText(std::string_view text);

} // namespace quillet
