#include "core/settings/FileAccess.h"
#include "core/settings/GatewaySettings.h"
#include "core/settings/SendFormSettings.h"

#include "tests/core/settings/FakeSendForm.h"
#include "tests/core/settings/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quillet {
namespace {

using file_access::kLargestSettingsFile;
using file_access::ReadResult;

TEST(HostileFile, ReadsUpToTheLargestSettingsFileAndNotAByteMore) {
    testing::TempDir dir;
    const std::string path = dir.file("quillet.ini");
    testing::writeBytes(path, "[DUN]\r\n");
    const std::pair<std::uintmax_t, ReadResult> cases[] = {
        {kLargestSettingsFile, ReadResult::Read},
        {kLargestSettingsFile + 1, ReadResult::Ignored},
    };
    for (const auto& [size, expected] : cases) {
        std::filesystem::resize_file(testing::nativePath(path), size);
        std::string bytes = "left over";
        EXPECT_EQ(file_access::readWholeFile(path, bytes), expected) << size;
        EXPECT_EQ(bytes.size(), expected == ReadResult::Read ? size : 0u) << size;
    }
}

// A file far larger than any the settings make is none of theirs: the loads take the defaults
// without reading it, and it stays as it is until the user's save replaces it.
TEST(HostileFile, AHugeFileReadsAsNoFileUntilASaveReplacesIt) {
    testing::TempDir dir;
    const std::string path = dir.file("quillet.ini");
    testing::writeBytes(path, "[DUN]\r\nGateway=10.0.0.1\r\n[MsgBox]\r\nTop=5\r\n");
    const std::uintmax_t huge = std::uintmax_t{4} << 30; // a sparse file: no room on the disk
    std::filesystem::resize_file(testing::nativePath(path), huge);

    EXPECT_EQ(loadGatewayHost(path), "");
    testing::FakeSendForm form;
    form.load(path);
    EXPECT_EQ(form.top(), 100);
    EXPECT_EQ(std::filesystem::file_size(testing::nativePath(path)), huge);

    saveGatewayHost(path, "10.0.0.99");
    EXPECT_EQ(testing::readBytes(path), "[DUN]\r\nGateway=10.0.0.99\r\n");
}

// What a save that was killed leaves beside the file is removed by the next save, if the
// process that made it has ended; nothing else is touched.
TEST(LeftoverTemporaries, TheNextSaveRemovesThoseOfEndedProcesses) {
    testing::TempDir dir;
    const std::string path = dir.file("quillet.ini");
    testing::writeBytes(path, "[DUN]\r\nGateway=10.0.0.1\r\n");
    const std::vector<std::string> left = {".quillet.ini.save-99999999-1.tmp",
                                           ".quillet.ini.save-99999998-12.tmp"};
    const std::vector<std::string> others = {
        ".other.ini.save-99999999-1.tmp", "quillet.ini.save-99999999-1.tmp",
        ".quillet.ini.save-99999999-x.tmp", ".quillet.ini.save-99999999.tmp", "quillet.ini.bak"};
    for (const auto& names : {left, others}) {
        for (const std::string& name : names) {
            testing::writeBytes(dir.file(name), "[DUN]\r\nGateway=half a save\r\n");
        }
    }

    saveGatewayHost(path, "10.0.0.99");
    std::vector<std::string> expected = others;
    expected.push_back("quillet.ini");
    std::vector<std::string> names = dir.names();
    std::sort(expected.begin(), expected.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(loadGatewayHost(path), "10.0.0.99");
}

} // namespace
} // namespace quillet
