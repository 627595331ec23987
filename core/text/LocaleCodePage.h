#pragma once

#include <functional>
#include <string_view>

namespace quillet {

// The ANSI code page that Windows uses for the language of a POSIX locale name such as
// "ru_RU.UTF-8", "sr_RS@latin" or "zh_TW.Big5": 1251 for Cyrillic languages, 1250 for Central
// European ones, 932 for Japanese, and so on; 1252 for Western languages, for languages without
// a code page of their own, and for names without a language ("C", "POSIX", "C.UTF-8").
int ansiCodePageForLocale(std::string_view locale);

using EnvironmentLookup = std::function<const char*(const char*)>;

// The ANSI code page for the desktop's language, from the locale variables: the language of
// character handling (LC_ALL, LC_CTYPE, LANG), or where that names none, the language of
// messages (LC_ALL, LC_MESSAGES, LANG).
int desktopAnsiCodePage(const EnvironmentLookup& environment);

// The same from this process's environment.
int desktopAnsiCodePage();

} // namespace quillet
