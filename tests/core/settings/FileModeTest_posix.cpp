#include "core/settings/IniStore.h"

#include "tests/core/settings/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {
namespace {

TEST(FileMode, ASaveKeepsTheFilesModeAndLink) {
    testing::TempDir dir;
    const std::string path = dir.file("quillet.ini");
    const std::string real = dir.file("real.ini");
    testing::writeBytes(real, "[A]\r\n");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(::symlink("real.ini", path.c_str()), 0);
    IniStore store(path);
    store.writeString("A", "x", "1");
    store.close();

    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(testing::readBytes(real), "[A]\r\nx=1\r\n");
}

} // namespace
} // namespace quillet
