#pragma once

#include "core/net/HandOver.h"

#include <functional>
#include <memory>
#include <utility>

namespace quillet::testing {

// A main loop that watches sockets itself, turned by hand: each pump() is one turn in which the
// watched socket's call is made, as a loop makes it when the socket is readable.
class PumpedHandOver final : public HandOver {
public:
    void post(std::function<void()> job) override { job(); }

    std::unique_ptr<SocketWatch> watchSocket(const SocketHandle&,
                                             std::function<void()> onReadable) override {
        call_ = std::make_shared<std::function<void()>>(std::move(onReadable));
        return std::make_unique<Watch>(*this, call_);
    }

    void pump() {
        if (const auto call = call_) // the call may end its own watch
            (*call)();
    }
    bool watching() const { return call_ != nullptr; }

private:
    using Call = std::shared_ptr<std::function<void()>>;

    class Watch final : public SocketWatch {
    public:
        Watch(PumpedHandOver& loop, Call call) : loop_(loop), call_(std::move(call)) {}
        ~Watch() override {
            if (loop_.call_ == call_)
                loop_.call_.reset();
        }

    private:
        PumpedHandOver& loop_;
        Call call_;
    };

    Call call_;
};

} // namespace quillet::testing
