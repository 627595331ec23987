/*
 * Checks the two steps from a mouse message to what the tray icon does. dispatchTrayMouse picks a
 * handler by message number; answerTrayMouse takes a component and an action, restores and pops up
 * the menu if the settings name that action, then calls the bound event. Calls are written down as
 * lists, so an extra or misplaced call fails just as a missing one does.
 */
#include "core/shell/TrayMouse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quillet {
namespace {

struct Recorder final : TrayMouseHandlers {
    void LButtonDown() override { calls.push_back("LButtonDown"); }
    void LButtonUp() override { calls.push_back("LButtonUp"); }
    void LButtonDblClick() override { calls.push_back("LButtonDblClick"); }
    void RButtonDown() override { calls.push_back("RButtonDown"); }
    void RButtonUp() override { calls.push_back("RButtonUp"); }
    void RButtonDblClick() override { calls.push_back("RButtonDblClick"); }
    std::vector<std::string> calls;
};

TEST(TrayMouse, EachMouseMessageReachesItsHandlerAndOthersNone) {
    // 513 to 518 are press, release and double click of the left button, then of the right. 512
    // and 519 lie directly outside that range and catch a bound that is off by one.
    const std::vector<std::pair<std::intptr_t, std::vector<std::string>>> cases = {
        {513, {"LButtonDown"}},
        {514, {"LButtonUp"}},
        {515, {"LButtonDblClick"}},
        {516, {"RButtonDown"}},
        {517, {"RButtonUp"}},
        {518, {"RButtonDblClick"}},
        {512, {}}, // a move
        {519, {}}, // the middle button
        {0, {}},
    };
    for (const auto& [mouse, expected] : cases) {
        // A new recorder for each message, so a call left from an earlier one cannot satisfy the
        // check.
        Recorder recorder;
        dispatchTrayMouse(recorder, mouse);
        EXPECT_EQ(recorder.calls, expected) << "mouse message " << mouse;
    }
}

// A component as answerTrayMouse sees it, writing down what it is asked to do.
struct FakeComponent {
    using Event = std::function<void(void* sender)>;
    // answerTrayMouse uses these members by name; the type has no base class in common with the
    // real component.
    TTrayCompButtonClick RestoreOn() const { return restoreOn; }
    TTrayCompButtonClick PopupMenuOn() const { return popupMenuOn; }
    void Restore() { steps.push_back("restore"); }
    void ShowMenu() { steps.push_back("menu"); }

    TTrayCompButtonClick restoreOn = arNone;
    TTrayCompButtonClick popupMenuOn = arNone;
    Event event;
    std::vector<std::string> steps;
};

TEST(TrayMouse, AnActionRestoresThenPopsUpTheMenuThenCallsItsHandler) {
    struct Case {
        TTrayCompButtonClick restoreOn, popupMenuOn;
        std::vector<std::string> steps;
    };
    // The action sent is arLeftClick in each case, and the handler is expected whether or not a
    // setting matches it.
    const std::vector<Case> cases = {
        {arLeftClick, arLeftClick, {"restore", "menu", "handler"}},
        {arLeftClick, arNone, {"restore", "handler"}},
        {arNone, arLeftClick, {"menu", "handler"}},
        {arLeftDblClick, arLeftClickUp, {"handler"}}, // other actions of the same button
        {arRightClick, arRightClick, {"handler"}},    // the other button
    };
    for (const auto& c : cases) {
        FakeComponent component;
        component.restoreOn = c.restoreOn;
        component.popupMenuOn = c.popupMenuOn;
        // Starts as null, so the comparison below also proves that the handler ran.
        void* sender = nullptr;
        component.event = [&](void* from) {
            sender = from;
            component.steps.push_back("handler");
        };
        answerTrayMouse(component, arLeftClick, component.event);
        EXPECT_EQ(component.steps, c.steps) << int(c.restoreOn) << " " << int(c.popupMenuOn);
        EXPECT_EQ(sender, &component);
    }
}

TEST(TrayMouse, TheHandlerBoundWhenTheActionArrivesRunsToItsEnd) {
    FakeComponent component;
    bool finished = false;
    component.event = [&](void*) {
        component.event = nullptr; // rebinding its own event destroys the bound function
        // This write goes through the closure's captured reference. It is sound only if the
        // running function outlives the assignment above, as a copy made before the call does.
        finished = true;
    };
    answerTrayMouse(component, arRightDblClick, component.event);
    EXPECT_TRUE(finished);
    answerTrayMouse(component, arRightDblClick, component.event); // nothing bound: nothing called
    EXPECT_TRUE(component.steps.empty());
}

} // namespace
} // namespace quillet
