/*
 * Writes and recognises the names of a save's temporary files. Both directions build on the same
 * two constants, so a name from make gives its process back through owner.
 */
#include "core/settings/TemporaryName.h"

#include <charconv>

namespace quillet::temporary_name {
namespace {

constexpr std::string_view kMark = ".save-";
constexpr std::string_view kEnd = ".tmp";

} // namespace

std::string make(std::string_view target, unsigned long process, unsigned count) {
    return "." + std::string(target) + std::string(kMark) + std::to_string(process) + "-" +
           std::to_string(count) + std::string(kEnd);
}

std::optional<unsigned long> owner(std::string_view name, std::string_view target) {
    // The length check has to come first: on a shorter name, substr could throw and the
    // subtraction below would wrap around. For "quillet.ini" the least is 1 + 11 + 6 + 4 = 22
    // characters.
    if (name.size() < 1 + target.size() + kMark.size() + kEnd.size() || name.front() != '.' ||
        name.substr(1, target.size()) != target ||
        name.substr(1 + target.size(), kMark.size()) != kMark ||
        name.substr(name.size() - kEnd.size()) != kEnd) {
        return std::nullopt;
    }
    // From ".quillet.ini.save-4711-1.tmp" this leaves 28 - 22 = 6 characters, "4711-1".
    const std::string_view numbers =
        name.substr(1 + target.size() + kMark.size(),
                    name.size() - 1 - target.size() - kMark.size() - kEnd.size());
    unsigned long process = 0;
    unsigned count = 0;
    const char* const end = numbers.data() + numbers.size();
    const auto [dash, processError] = std::from_chars(numbers.data(), end, process);
    // No digits, or a number too large for the type, is an error; `dash` is compared with `end`
    // before it is read.
    if (processError != std::errc() || dash == end || *dash != '-') {
        return std::nullopt;
    }
    const auto [rest, countError] = std::from_chars(dash + 1, end, count);
    // The count must reach the end, so "4711-1x" is no match.
    if (countError != std::errc() || rest != end) {
        return std::nullopt;
    }
    return process;
}

} // namespace quillet::temporary_name
