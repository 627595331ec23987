#pragma once

#include "core/messaging/ReceivedLog.h"
#include "core/settings/SendFormSettings.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace quillet {

// The Send/Receive window's controls as its rules see them; each front end draws them. Texts are
// bytes in the system's 8-bit encoding, as the boxes hold them.
class SendView {
public:
    // The two editable boxes, each with the list behind its drop-down.
    enum class Box { Host, Message };

    virtual ~SendView() = default;

    virtual std::string boxText(Box box) const = 0;
    virtual void setBoxText(Box box, const std::string& text) = 0;
    // Shows these items in the box's drop-down; the text in the box stays as it is.
    virtual void showItems(Box box, const std::vector<std::string>& items) = 0;

    virtual void logChanged(ReceivedLog::Update update) = 0;
    virtual void clearLog() = 0;
    virtual void showStatusText(const std::string& text) = 0;
    // Makes the window visible, puts it on top and brings the application to the foreground.
    virtual void bringUp() = 0;
    // Whether the window is shown and already the one in front.
    virtual bool inFront() const = 0;

    // The window's outer bounds, frame and caption included, as the settings file keeps them.
    virtual OuterPlace outerPlace() const = 0;
    virtual void moveOuter(int left, int top) = 0;
    virtual void resizeOuter(int width, int height) = 0;

    // Runs `call` from the window's event loop once the present work is done; a call still
    // waiting when the window goes is dropped.
    virtual void post(std::function<void()> call) = 0;
    // The same after `delay`; a later delayed call may replace one still waiting.
    virtual void postAfter(std::chrono::milliseconds delay, std::function<void()> call) = 0;

    // The edit menu's Sort check marks.
    virtual void showSortMarks(bool hostsSorted, bool messagesSorted) = 0;
};

} // namespace quillet
