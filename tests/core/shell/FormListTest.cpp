/*
 * Checks how FormList builds, announces and destroys windows. add() stores the new window in the
 * caller's variable, runFormCreate() runs its creation handler and passes an error to the list's
 * callback, and destroyAll() or the end of the list destroys windows and nulls those variables.
 * The forms report to one shared event list, which each test clears first.
 */
#include "core/shell/FormList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quillet {
namespace {

std::vector<std::string> events;

struct Form {
    Form(std::string name, bool failCreate) : name(std::move(name)), failCreate(failCreate) {
        // The parameter has been moved from and hides the member, hence this->name.
        events.push_back("built " + this->name);
    }
    ~Form() { events.push_back("gone " + name); }
    void FormCreate() {
        events.push_back("created " + name);
        if (failCreate)
            throw std::runtime_error("cannot create " + name);
    }
    std::string name;
    bool failCreate;
};

struct Unbuildable {
    Unbuildable() { throw std::runtime_error("no window"); }
};

struct Plain {}; // no creation handler

TEST(FormList, CreationErrorsAreShownAndTheWindowsGoLastFirst) {
    events.clear();
    std::vector<std::string> shown;
    Form* first = nullptr;
    Form* second = nullptr;
    Plain* plain = nullptr;
    {
        FormList forms([&](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                shown.emplace_back(e.what());
            }
        });
        // The handler throws, but the window stays in the list and its variable stays set.
        forms.runFormCreate(forms.add(first, "first", true));
        EXPECT_EQ(first->name, "first");
        forms.runFormCreate(forms.add(second, "second", false));
        forms.runFormCreate(forms.add(plain));
        Unbuildable* unbuildable = nullptr;
        // An error from a constructor reaches the caller instead of the callback, so shown keeps
        // its single entry.
        EXPECT_THROW(forms.add(unbuildable), std::runtime_error);
        EXPECT_EQ(unbuildable, nullptr);

        forms.destroyAll();
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(second, nullptr);
        EXPECT_EQ(plain, nullptr);
        forms.destroyAll(); // nothing left to go twice
    }
    EXPECT_EQ(shown, std::vector<std::string>{"cannot create first"});
    EXPECT_EQ(events, (std::vector<std::string>{"built first", "created first", "built second",
                                                "created second", "gone second", "gone first"}));
}

TEST(FormList, WindowsLeftGoWithTheList) {
    events.clear();
    Form* form = nullptr;
    {
        FormList forms([](std::exception_ptr) {});
        // runFormCreate is not called, so no "created" event is expected.
        forms.add(form, "only", false);
    }
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"built only", "gone only"}));
}

} // namespace
} // namespace quillet
