#pragma once

#include <string>
#include <string_view>

namespace quillet {

// Received characters made safe for one line of the log, as UTF-8: control characters become
// caret marks ("^J" for a line feed, "^?" for DEL, "^(NEL)" for the C1 control U+0085), and so do
// the other characters that break a line in a text view (U+2028, U+2029 as "^(LS)", "^(PS)"), and
// the controls of the text's direction (U+202E as "^(RLO)", U+2066 as "^(LRI)", ...). No sender
// can then make a line of the log seem to come from another address. A byte that stands
// for no character shows as its value ("^(x81)").
std::string visibleText(std::u32string_view characters);

} // namespace quillet
