#include "core/settings/SettingsPath.h"
#include "core/settings/SettingsPlace.h"
#include "core/shell/WindowsText.h"

#include "tests/core/settings/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include <sddl.h>

namespace quillet {
namespace {

TEST(SettingsPlace, BesideTheExecutableWheneverItsFolderOrFileCanBeWritten) {
    struct Case {
        const char* executable;
        const char* writableFolder;
        const char* expected;
        const char* writableFile = "";
    };
    const std::string roaming = "C:\\Users\\ann\\AppData\\Roaming\\Quillet";
    const Case cases[] = {
        // A portable copy keeps its settings with it.
        {"D:\\Tools\\Quillet.exe", "D:\\Tools", "D:\\Tools\\Quillet.ini"},
        {"C:\\quillet.exe", "C:\\", "C:\\quillet.ini"},
        // Installed under Program Files: the user's application-data folder.
        {"C:\\Program Files\\Quillet\\quillet.exe", "",
         "C:\\Users\\ann\\AppData\\Roaming\\Quillet\\quillet.ini"},
        {"C:\\Program Files\\Quillet\\Quillet.exe", "",
         "C:\\Users\\ann\\AppData\\Roaming\\Quillet\\quillet.ini"},
        // A file that may be written in a folder that may not: it stays the place.
        {"C:\\Program Files\\Quillet\\quillet.exe", "", "C:\\Program Files\\Quillet\\quillet.ini",
         "C:\\Program Files\\Quillet\\quillet.ini"},
    };
    for (const Case& c : cases) {
        std::set<std::string> asked;
        const auto writable = [&](const std::string& folder) {
            asked.insert(folder);
            return folder == c.writableFolder;
        };
        const auto fileWritable = [&](const std::string& file) { return file == c.writableFile; };
        const SettingsFile place =
            chooseSettingsFile(c.executable, roaming, writable, fileWritable);
        EXPECT_EQ(place.path, c.expected) << c.executable;
        // The user's file starts from the one beside the executable.
        const std::string beside = settingsPathFor(c.executable);
        EXPECT_EQ(place.startingFile, place.path == beside ? "" : beside) << c.executable;
        EXPECT_EQ(asked.size(), 1u) << c.executable;
    }
}

// Sets a folder's or file's access list from its text form.
void setAccess(const std::string& folder, const wchar_t* dacl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(dacl, SDDL_REVISION_1,
                                                                       &descriptor, nullptr));
    const BOOL set = ::SetFileSecurityW(windows_text::widen(folder).c_str(),
                                        DACL_SECURITY_INFORMATION, descriptor);
    ::LocalFree(descriptor);
    ASSERT_TRUE(set);
}

// Whether the access list set last is the one the file system keeps: Wine keeps only what the
// Unix mode can hold, and every right but those to read, write and run goes with it.
bool keptAsSet(const std::string& path) {
    DWORD needed = 0;
    const std::wstring wide = windows_text::widen(path);
    ::GetFileSecurityW(wide.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
    std::vector<unsigned char> descriptor(needed);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    return needed &&
           ::GetFileSecurityW(wide.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), needed,
                              &needed) &&
           ::GetSecurityDescriptorControl(descriptor.data(), &control, &revision) &&
           (control & SE_DACL_PROTECTED);
}

TEST(SettingsPlace, FolderWritableAsksTheFolderSecurityAndWritesNothing) {
    testing::TempDir dir;
    EXPECT_TRUE(folderWritable(dir.path()));
    EXPECT_FALSE(folderWritable(dir.file("missing")));

    // The read-only attribute does not keep files out of a folder.
    const std::string marked = dir.file("marked \xc3\xbc");
    std::filesystem::create_directory(testing::nativePath(marked));
    const std::wstring wideMarked = windows_text::widen(marked);
    ASSERT_TRUE(::SetFileAttributesW(wideMarked.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(folderWritable(marked));
    ::SetFileAttributesW(wideMarked.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Everyone may read and list, nobody may add: not writable.
    const std::string locked = dir.file("locked");
    std::filesystem::create_directory(testing::nativePath(locked));
    setAccess(locked, L"D:P(A;OICI;GRGX;;;WD)");
    EXPECT_FALSE(folderWritable(locked));
    setAccess(locked, L"D:P(A;OICI;GA;;;WD)");

    const auto names = dir.names();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"marked \xc3\xbc", "locked"}));
}

TEST(SettingsPlace, FileWritableAsksTheFileSecurityAndAttributes) {
    testing::TempDir dir;
    const std::string path = dir.file("quillet.ini");
    const std::wstring wide = windows_text::widen(path);
    testing::writeBytes(path, "");
    EXPECT_TRUE(fileWritable(path));
    EXPECT_FALSE(fileWritable(dir.path()));
    EXPECT_FALSE(fileWritable(dir.file("missing.ini")));

    ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(fileWritable(path));
    ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL));

    setAccess(path, L"D:P(A;;GRGX;;;WD)");
    EXPECT_FALSE(fileWritable(path));
    setAccess(path, L"D:P(A;;GA;;;WD)");
    EXPECT_TRUE(fileWritable(path));
}

// A ProgramData-like folder: users may add files, but delete only what their security allows.
TEST(SettingsPlace, AFileIsReplaceableWhereItOrItsFolderLetsItBeDeleted) {
    struct Case {
        const wchar_t* folder;
        const wchar_t* file;
        bool replaceable;
    };
    const wchar_t* addOnly = L"D:P(A;OICI;0x1201bf;;;WD)"; // read, write, add; no delete
    const wchar_t* all = L"D:P(A;OICI;FA;;;WD)";
    const Case cases[] = {
        {addOnly, L"D:P(A;;0x1201bf;;;WD)", false},
        {addOnly, L"D:P(A;;FA;;;WD)", true},
        {all, L"D:P(A;;0x1201bf;;;WD)", true},
    };
    for (const Case& c : cases) {
        testing::TempDir dir;
        const std::string folder = dir.file("shared");
        const std::string path = dir.file("shared/quillet.ini");
        std::filesystem::create_directory(testing::nativePath(folder));
        testing::writeBytes(path, "");
        setAccess(path, c.file);
        setAccess(folder, c.folder);
        if (keptAsSet(path) && keptAsSet(folder))
            EXPECT_EQ(fileReplaceable(path), c.replaceable) << c.folder << L" " << c.file;
        else
            EXPECT_TRUE(fileReplaceable(path)) << "every right the Unix mode gives";
        EXPECT_TRUE(fileReplaceable(dir.file("shared/missing.ini")));
        setAccess(folder, all);
        setAccess(path, all);
    }
}

TEST(SettingsPlace, UserFolderIsQuilletInTheRoamingApplicationData) {
    const std::string folder = userSettingsFolderForProcess();
    ASSERT_GT(folder.size(), 8u);
    EXPECT_EQ(folder.substr(folder.size() - 8), "\\Quillet");
    EXPECT_TRUE(
        std::filesystem::is_directory(testing::nativePath(folder.substr(0, folder.size() - 8))));
}

} // namespace
} // namespace quillet
