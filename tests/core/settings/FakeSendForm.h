#pragma once

#include "core/settings/SendFormSettingsTarget.h"

#include <string>
#include <vector>

namespace quillet::testing {

// The Send/Receive window as its settings see it, logging each change in the order made.
class FakeSendForm final : public SendFormSettingsTarget {
public:
    std::int32_t top() const override { return top_; }
    std::int32_t left() const override { return left_; }
    std::int32_t height() const override { return height_; }
    std::int32_t width() const override { return width_; }
    void setTop(std::int32_t v) override { log("top", top_ = v); }
    void setLeft(std::int32_t v) override { log("left", left_ = v); }
    void setHeight(std::int32_t v) override { log("height", height_ = v); }
    void setWidth(std::int32_t v) override { log("width", width_ = v); }

    TextList& hostList() override { return hosts; }
    TextList& messageList() override { return messages; }

    std::int32_t clientPort() const override { return clientPort_; }
    void setClientPort(std::int32_t v) override { log("client port", clientPort_ = v); }
    void setServerPort(std::int32_t v) override { log("server port", serverPort = v); }

    void setBounds(std::int32_t top, std::int32_t left, std::int32_t height, std::int32_t width) {
        top_ = top;
        left_ = left;
        height_ = height;
        width_ = width;
    }
    void setPort(std::int32_t port) { clientPort_ = port; }

    TextList hosts;
    TextList messages;
    std::int32_t serverPort = 0;
    std::vector<std::string> changes;

private:
    void log(const char* what, std::int32_t value) {
        changes.push_back(std::string(what) + " " + std::to_string(value));
    }

    std::int32_t top_ = 0;
    std::int32_t left_ = 0;
    std::int32_t height_ = 0;
    std::int32_t width_ = 0;
    std::int32_t clientPort_ = 0;
};

} // namespace quillet::testing
