#pragma once

#include "core/messaging/ReceivedLog.h"
#include "core/presentation/SendView.h"

#include <array>
#include <string>
#include <vector>

namespace quillet {

// What the Send/Receive window's controls are to show while they are not built. The window stays
// hidden until a message brings it up or the user opens it, and building its controls would only
// hold up a program that starts in the tray. Until then the window answers the presenter from
// here, and the controls start with it; the log's lines are the log's own.
struct SendControlsToBuild {
    struct BoxContent {
        std::string text;
        std::vector<std::string> items;
    };

    std::array<BoxContent, 2> boxes;
    std::string statusText;
    bool hostsSorted = false;
    bool messagesSorted = false;

    BoxContent& box(SendView::Box which) { return boxes[which == SendView::Box::Host ? 0 : 1]; }
    const BoxContent& box(SendView::Box which) const {
        return boxes[which == SendView::Box::Host ? 0 : 1];
    }
};

// The lines the log has shown so far, as one update for a view that shows none yet.
ReceivedLog::Update everyShownLine(const ReceivedLog& log);

} // namespace quillet
