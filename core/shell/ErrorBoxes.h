#pragma once

#include <exception>
#include <functional>
#include <set>
#include <string>
#include <utility>

namespace quillet {

// The error boxes of one source of errors that a sender can set off at will, the receive path: an
// error whose text is on screen already, or about to be, is dropped; once its box is closed, the
// same text shows again. Each box is shown from a call queued to the main thread, so the source
// goes on (the listener keeps receiving) while a box is open.
class ErrorBoxes final {
public:
    using Show = std::function<void(std::exception_ptr)>;
    // Queues a call to the main thread; a call that never runs is dropped with its box.
    using Post = std::function<void(std::function<void()>)>;

    ErrorBoxes(Post post, Show show) : post_(std::move(post)), show_(std::move(show)) {}

    void report(std::exception_ptr error);

private:
    void showAndForget(std::exception_ptr error, const std::string& text);

    Post post_;
    Show show_;
    std::set<std::string> onScreen_;
};

} // namespace quillet
