/*
 * Checks the adapter that lets settings code work on a front end's window, using a fake window
 * that records its calls. Moves and resizes are logged and also applied, so each later call builds
 * on the place left by the one before. Lists and ports are then checked to be the window's own
 * objects and not copies.
 */
#include "core/settings/SendFormSettingsOf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quillet {
namespace {

// A front end's window as the adapter reaches it: each move and resize written down and applied.
struct FakeWindow {
    struct Box {
        // Returns a reference, which lets the test compare addresses.
        TextList& list() { return items; }
        TextList items;
    };
    struct Client {
        std::int32_t port() const { return value; }
        void setPort(std::int32_t port) { value = port; }
        std::int32_t value = 8202;
    };
    // Offers a setter but no getter, so the adapter cannot compile if it reads the port from here.
    struct Server {
        void setDefaultPort(std::int32_t port) { value = port; }
        std::int32_t value = 0;
    };

    OuterPlace outerPlace() const { return place; }
    void moveOuter(int left, int top) {
        calls.push_back("move " + std::to_string(left) + "," + std::to_string(top));
        place.left = left;
        place.top = top;
    }
    void resizeOuter(int width, int height) {
        calls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
        place.width = width;
        place.height = height;
    }
    Box& hostList() { return hosts; }
    Box& messageList() { return messages; }

    // In the order left, top, width, height.
    OuterPlace place{10, 20, 300, 200};
    std::vector<std::string> calls;
    Box hosts, messages;
    // Held by pointer, so the adapter has to reach the ports through ->.
    std::unique_ptr<Client> IdUDPClient1 = std::make_unique<Client>();
    std::unique_ptr<Server> IdUDPServer1 = std::make_unique<Server>();
};

TEST(SendFormSettingsOf, APlaceChangeKeepsTheSizeAndASizeChangeKeepsThePlace) {
    FakeWindow window;
    SendFormSettingsOf<FakeWindow> settings(window);
    EXPECT_EQ(settings.left(), 10);
    EXPECT_EQ(settings.top(), 20);
    EXPECT_EQ(settings.width(), 300);
    EXPECT_EQ(settings.height(), 200);

    // The window moves in pairs of values, so the adapter has to supply the other one from the
    // current place: setTop(1) gives move 10,1 and setLeft(2) then gives move 2,1, with the new
    // top. Sizes work alike, 300x3 and then 4x3.
    settings.setTop(1);
    settings.setLeft(2);
    settings.setHeight(3);
    settings.setWidth(4);
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"move 10,1", "move 2,1", "resize 300x3", "resize 4x3"}));
}

TEST(SendFormSettingsOf, ListsAndPortsAreTheWindows) {
    FakeWindow window;
    SendFormSettingsOf<FakeWindow> settings(window);
    EXPECT_EQ(&settings.hostList(), &window.hosts.items);
    EXPECT_EQ(&settings.messageList(), &window.messages.items);
    EXPECT_EQ(settings.clientPort(), 8202);
    settings.setClientPort(9000);
    settings.setServerPort(9001);
    EXPECT_EQ(window.IdUDPClient1->value, 9000);
    EXPECT_EQ(window.IdUDPServer1->value, 9001);
}

} // namespace
} // namespace quillet
