#pragma once

#include "core/lists/AsciiCaseCollation.h"
#include "core/lists/TextCollation.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// The items behind an editable box's drop-down list (known hosts, stored messages), with
// the box's sort flag. While the flag is set the items stay in ascending collation order.
// Items are kept whole whatever their length.
class TextList final {
public:
    // A combo box counts its items with an int, so that is as far as a list may grow.
    static constexpr std::size_t kMaxItems = std::numeric_limits<int>::max();

    explicit TextList(std::shared_ptr<const TextCollation> collation = AsciiCaseCollation::shared(),
                      std::size_t maxItems = kMaxItems);

    // Index of the first item equal to text; an empty text is found nowhere.
    std::optional<std::size_t> find(std::string_view text) const;

    // The user's Add: an empty text or one the list holds already is left out.
    // Returns whether the text went in.
    bool add(std::string_view text);

    // The user's Remove: deletes the first equal item only. Returns whether one went.
    bool remove(std::string_view text);

    // A value from the settings file, taken as it comes.
    void addLoaded(std::string text);

    bool sorted() const { return sorted_; }
    // Turning sorting on orders the present items at once (equal items keep their order);
    // turning it off leaves them where they are.
    void setSorted(bool sorted);

    std::size_t count() const { return items_.size(); }
    const std::string& at(std::size_t index) const { return items_.at(index); }
    const std::vector<std::string>& items() const { return items_; }

private:
    void insert(std::string item);

    std::shared_ptr<const TextCollation> collation_;
    std::size_t maxItems_;
    std::vector<std::string> items_;
    bool sorted_ = false;
};

} // namespace quillet
