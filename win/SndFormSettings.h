#pragma once

#include "core/settings/SendFormSettingsTarget.h"

class TSndForm;

// The Send/Receive window as its settings load and save see it.
class SndFormSettings final : public quillet::SendFormSettingsTarget {
public:
    explicit SndFormSettings(TSndForm& form) : form_(form) {}

    std::int32_t top() const override;
    std::int32_t left() const override;
    std::int32_t height() const override;
    std::int32_t width() const override;
    void setTop(std::int32_t top) override;
    void setLeft(std::int32_t left) override;
    void setHeight(std::int32_t height) override;
    void setWidth(std::int32_t width) override;
    quillet::TextList& hostList() override;
    quillet::TextList& messageList() override;
    std::int32_t clientPort() const override;
    void setClientPort(std::int32_t port) override;
    void setServerPort(std::int32_t port) override;

private:
    TSndForm& form_;
};
