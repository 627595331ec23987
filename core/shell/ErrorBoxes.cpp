/*
 * Keeps each error's text in a set from its report until its box closes, which is how repeats are
 * recognised.
 */
#include "core/shell/ErrorBoxes.h"

#include "core/shell/ErrorText.h"

namespace quillet {

void ErrorBoxes::report(std::exception_ptr error) {
    std::string text = messageOf(error);
    if (!onScreen_.insert(text).second)
        return;
    post_([this, error, text = std::move(text)] { showAndForget(error, text); });
}

void ErrorBoxes::showAndForget(std::exception_ptr error, const std::string& text) {
    try {
        show_(error);
    } catch (...) {
        // Without this, a failed box would block its text for good.
        onScreen_.erase(text);
        throw;
    }
    onScreen_.erase(text);
}

} // namespace quillet
