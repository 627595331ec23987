/*
 * Checks when errorBoxText ends a message with a full stop and when it leaves it alone.
 */
#include "core/shell/ErrorText.h"

#include <gtest/gtest.h>

TEST(ErrorBoxText, AddsAFullStopOnlyAfterCharactersThatSortAfterIt) {
    // The last character decides by its code: a slash (0x2F) sorts just after the full stop (0x2E)
    // and gets one, while a comma (0x2C), a blank or a line feed sorts before it and gets none. An
    // empty message stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Unable to insert a line", "Unable to insert a line."},
        {"Error 42", "Error 42."},
        {"Package Size Too Big.", "Package Size Too Big."},
        {"Socket Error # 11001\r\n", "Socket Error # 11001\r\n"},
        {"ends in a blank ", "ends in a blank "},
        {"ends in a comma,", "ends in a comma,"},
        {"ends in a slash/", "ends in a slash/."},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(quillet::errorBoxText(message), shown) << message;
}
