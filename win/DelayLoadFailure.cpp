/*
 * Tells the user which DLL or function a delayed import could not find, then ends the process. The
 * delay-load helper calls the hook installed here, which builds the message from the helper's
 * record and the system's text for the error. The hook must be installed before the first delayed
 * call that may fail.
 */
#include "win/DelayLoadFailure.h"

#include <windows.h>

#include <delayimp.h>

#include <string>

namespace {

std::wstring widen(const char* text) {
    std::wstring wide;
    // Going through unsigned char keeps high bytes positive: 0xE9 becomes 0x00E9, not 0xFFE9. A
    // null pointer gives an empty string.
    for (; text && *text; ++text)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return wide;
}

std::wstring systemMessage(DWORD error) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the call stores a pointer to its own buffer in text, hence the cast of
    // its address and the LocalFree.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text, length);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r'))
        message.pop_back();
    return message;
}

// Names and ordinals of functions are what the loader's own box gives.
std::wstring procedureName(const DelayLoadProc& procedure) {
    // Name and ordinal share a union, so the flag must be tested before either is read.
    if (procedure.fImportByName)
        return widen(procedure.szProcName);
    return L"#" + std::to_wstring(procedure.dwOrdinal);
}

FARPROC WINAPI failed(unsigned notice, PDelayLoadInfo info) {
    // Null for other notices leaves them to the helper's default handling.
    if (notice != dliFailLoadLib && notice != dliFailGetProc)
        return nullptr;
    const std::wstring dll = widen(info->szDll);
    const std::wstring text =
        notice == dliFailLoadLib
            ? L"Quillet cannot go on because " + dll + L" could not be loaded."
            : L"Quillet cannot go on because the function " + procedureName(info->dlp) +
                  L" was not found in " + dll + L".";
    MessageBoxW(nullptr, (text + L"\r\n\r\n" + systemMessage(info->dwLastError)).c_str(),
                L"Quillet", MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
    // The exit codes of a start that the system refused for the same reason.
    constexpr UINT dllNotFound = 0xC0000135;
    constexpr UINT entryPointNotFound = 0xC0000139;
    ExitProcess(notice == dliFailLoadLib ? dllNotFound : entryPointNotFound);
}

} // namespace

void showDelayLoadFailures() {
    __pfnDliFailureHook2 = &failed;
}
