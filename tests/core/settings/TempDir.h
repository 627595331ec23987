/*
 * Gives the settings tests a folder of their own and byte-exact access to the files in it. Paths
 * travel as std::string in the program's form and pass through nativePath just before they reach
 * the file system, and programPath brings results back. TempDir owns its folder from constructor
 * to destructor, so files opened in it should be closed before it goes out of scope.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::testing {

// Paths in the program's own form (the system's bytes on Linux, UTF-8 on Windows) and back.
inline std::filesystem::path nativePath(std::string_view path) {
    // The char8_t string tells path that the bytes are UTF-8; from a plain string Windows would
    // read them in the active code page.
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

inline std::string programPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A fresh folder for one test, removed with all it holds when the test ends.
class TempDir final {
public:
    TempDir() {
        const auto base = std::filesystem::temp_directory_path();
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto candidate = base / ("quillet-settings-" + std::to_string(random()));
            // Gives false when the folder already exists, so a name in use leads to another try
            // and is never shared.
            if (std::filesystem::create_directory(candidate)) {
                path_ = programPath(candidate);
                return;
            }
        }
        throw std::runtime_error("no fresh temporary folder");
    }
    ~TempDir() {
        // What a test made read-only must be writable again to go.
        std::error_code ignored;
        const auto root = nativePath(path_);
        // The root comes first, because listing it below needs the owner's read and search rights.
        std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ignored);
        }
        // Errors are dropped here, since an exception leaving a destructor would end the whole
        // test run.
        std::filesystem::remove_all(root, ignored);
    }
    // A copy would remove the same folder a second time, perhaps while the other object still uses
    // it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // `name` inside the folder, "/" written as this system's separator.
    std::string file(const std::string& name) const {
        // An absolute name would replace the folder instead of being joined to it, so pass
        // relative names.
        return programPath((nativePath(path_) / nativePath(name)).make_preferred());
    }

    // Lists one level only, in no particular order; sort the names or put them in a set before
    // comparing.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(nativePath(path_))) {
            result.push_back(programPath(entry.path().filename()));
        }
        return result;
    }

private:
    std::string path_;
};

// A file that cannot be opened reads as empty, so check exists first where the difference matters.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(nativePath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(nativePath(path), std::ios::binary | std::ios::trunc);
    out << bytes;
    // Small writes reach the file only on the flush, and a failed open shows here too, as when the
    // parent folder is missing.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

inline bool exists(const std::string& path) {
    return std::filesystem::exists(nativePath(path));
}

} // namespace quillet::testing
