// Stands in for netsh.exe in the installer test's Wine prefix, whose own netsh knows no
// firewall: it appends the command line it was started with, as UTF-8, to the file named by
// QUILLET_NETSH_LOG, and reports success.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    bytes.resize(bytes.size() - 1);
    return bytes;
}

} // namespace

int wmain() {
    const wchar_t* log = _wgetenv(L"QUILLET_NETSH_LOG");
    if (log == nullptr)
        return 1;
    const std::unique_ptr<std::FILE, FileCloser> file(_wfopen(log, L"ab"));
    if (!file)
        return 1;
    const std::string line = utf8(GetCommandLineW()) + "\n";
    return std::fwrite(line.data(), 1, line.size(), file.get()) == line.size() ? 0 : 1;
}
