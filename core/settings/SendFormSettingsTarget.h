#pragma once

#include "core/lists/TextList.h"

#include <cstdint>

namespace quillet {

// What the Send/Receive window gives its settings load and save: its outer bounds in screen
// pixels, its two lists, and the ports of its UDP client and server.
class SendFormSettingsTarget {
public:
    virtual ~SendFormSettingsTarget() = default;

    virtual std::int32_t top() const = 0;
    virtual std::int32_t left() const = 0;
    virtual std::int32_t height() const = 0;
    virtual std::int32_t width() const = 0;
    virtual void setTop(std::int32_t top) = 0;
    virtual void setLeft(std::int32_t left) = 0;
    virtual void setHeight(std::int32_t height) = 0;
    virtual void setWidth(std::int32_t width) = 0;

    virtual TextList& hostList() = 0;
    virtual TextList& messageList() = 0;

    virtual std::int32_t clientPort() const = 0;
    virtual void setClientPort(std::int32_t port) = 0;
    virtual void setServerPort(std::int32_t port) = 0;
};

} // namespace quillet
