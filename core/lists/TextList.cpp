/*
 * Holds texts that are compared through a shared collation, in arrival order or in ascending
 * order. Users' additions pass through find, which turns away empty texts and duplicates, while
 * loaded values go straight to insert and may bring in both. Either way insert alone checks the
 * limit and picks the place. Its search for that place needs items already in order, which
 * setSorted establishes when the flag goes on.
 */
#include "core/lists/TextList.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

namespace quillet {

TextList::TextList(std::shared_ptr<const TextCollation> collation, std::size_t maxItems)
    : collation_(std::move(collation)), maxItems_(std::min(maxItems, kMaxItems)) {
    if (!collation_) {
        throw std::invalid_argument("TextList needs a collation");
    }
}

std::optional<std::size_t> TextList::find(std::string_view text) const {
    if (text.empty()) {
        return std::nullopt;
    }
    // A plain scan works for sorted and unsorted lists alike and yields the lowest matching index,
    // the one remove deletes.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (collation_->equal(items_[i], text)) {
            return i;
        }
    }
    return std::nullopt;
}

bool TextList::add(std::string_view text) {
    if (text.empty() || find(text)) {
        return false;
    }
    insert(std::string(text));
    return true;
}

bool TextList::remove(std::string_view text) {
    const auto index = find(text);
    if (!index) {
        return false;
    }
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(*index));
    return true;
}

void TextList::addLoaded(std::string text) {
    insert(std::move(text));
}

void TextList::setSorted(bool sorted) {
    // A list already sorted needs no second pass, since insert has kept its order.
    if (sorted && !sorted_) {
        std::stable_sort(
            items_.begin(), items_.end(),
            [this](const std::string& a, const std::string& b) { return collation_->less(a, b); });
    }
    sorted_ = sorted;
}

void TextList::insert(std::string item) {
    // Either the item goes in whole or the list stays exactly as it was: a vector whose
    // insert fails is left unchanged.
    try {
        // A full list throws the same type a vector does when it cannot grow, so callers see one
        // runtime_error for either.
        if (items_.size() >= maxItems_) {
            throw std::length_error("list full");
        }
        auto place = items_.end();
        if (sorted_) {
            // After any equal items, so equal texts keep the order they came in.
            place = std::upper_bound(items_.begin(), items_.end(), item,
                                     [this](const std::string& a, const std::string& b) {
                                         return collation_->less(a, b);
                                     });
        }
        items_.insert(place, std::move(item));
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("Unable to insert a line");
    } catch (const std::length_error&) {
        throw std::runtime_error("Unable to insert a line");
    }
}

} // namespace quillet
