#pragma once

#include <utility>

namespace quillet {

// Owns one handle of the system (a file descriptor, a socket, a kernel object) and closes it
// exactly once. Traits name the handle's type, the value that means "none", which values are
// open and how one is closed.
template <typename Traits> class UniqueHandle final {
public:
    using Native = typename Traits::Native;

    UniqueHandle() = default;
    explicit UniqueHandle(Native handle) : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, Traits::none())) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other)
            reset(std::exchange(other.handle_, Traits::none()));
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Native get() const { return handle_; }
    bool valid() const { return Traits::open(handle_); }
    void reset(Native handle = Traits::none()) {
        if (valid())
            Traits::close(handle_);
        handle_ = handle;
    }

private:
    Native handle_ = Traits::none();
};

} // namespace quillet
