#pragma once

#include "core/lists/TextList.h"
#include "core/settings/SendFormSettingsTarget.h"

#include <cstdint>

namespace quillet {

// A window's outer bounds, frame and caption included, in screen pixels.
struct OuterPlace {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The Send/Receive window of a front end as its settings load and save see it. A change of the
// place keeps the size, a change of the size keeps the place. The window gives its outer bounds
// (outerPlace, moveOuter, resizeOuter), its two lists (hostList, messageList, each with list())
// and its UDP client and server (IdUDPClient1, IdUDPServer1).
template <typename Form> class SendFormSettingsOf final : public SendFormSettingsTarget {
public:
    explicit SendFormSettingsOf(Form& form) : form_(form) {}

    std::int32_t top() const override { return form_.outerPlace().top; }
    std::int32_t left() const override { return form_.outerPlace().left; }
    std::int32_t height() const override { return form_.outerPlace().height; }
    std::int32_t width() const override { return form_.outerPlace().width; }
    void setTop(std::int32_t top) override { form_.moveOuter(left(), top); }
    void setLeft(std::int32_t left) override { form_.moveOuter(left, top()); }
    void setHeight(std::int32_t height) override { form_.resizeOuter(width(), height); }
    void setWidth(std::int32_t width) override { form_.resizeOuter(width, height()); }

    TextList& hostList() override { return form_.hostList().list(); }
    TextList& messageList() override { return form_.messageList().list(); }

    std::int32_t clientPort() const override { return form_.IdUDPClient1->port(); }
    void setClientPort(std::int32_t port) override { form_.IdUDPClient1->setPort(port); }
    void setServerPort(std::int32_t port) override { form_.IdUDPServer1->setDefaultPort(port); }

private:
    Form& form_;
};

} // namespace quillet
