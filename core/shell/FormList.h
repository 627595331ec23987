#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quillet {

// The program's windows in creation order. Each is built from what it is given, and the
// program-wide pointer to it is set before anything else runs; they go the last created first,
// each pointer cleared before its window goes.
class FormList final {
public:
    // Where an error of a creation handler is shown.
    explicit FormList(std::function<void(std::exception_ptr)> showError)
        : showError_(std::move(showError)) {}
    ~FormList() { destroyAll(); }
    FormList(const FormList&) = delete;
    FormList& operator=(const FormList&) = delete;

    // An error while the window is built leaves this call and keeps nothing.
    template <typename Form, typename... Given> Form& add(Form*& reference, Given&&... given) {
        auto form = std::make_unique<Form>(std::forward<Given>(given)...);
        reference = form.get();
        destroyers_.push_back([&reference, owned = form.release()] {
            reference = nullptr;
            delete owned;
        });
        return *reference;
    }

    // Runs the window's creation handler, if it has one; its error is shown and start-up goes on.
    template <typename Form> void runFormCreate(Form& form) {
        if constexpr (requires { form.FormCreate(); }) {
            try {
                form.FormCreate();
            } catch (...) {
                showError_(std::current_exception());
            }
        }
    }

    void destroyAll() {
        while (!destroyers_.empty()) {
            const auto destroy = std::move(destroyers_.back());
            destroyers_.pop_back();
            destroy();
        }
    }

private:
    std::function<void(std::exception_ptr)> showError_;
    std::vector<std::function<void()>> destroyers_;
};

} // namespace quillet
