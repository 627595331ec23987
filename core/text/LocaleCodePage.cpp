#include "core/text/LocaleCodePage.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>

namespace quillet {

namespace {

constexpr int westernPage = 1252;

struct LanguagePage {
    std::string_view language; // ISO 639 code as in locale names
    int page;
};

constexpr auto languagePages = std::to_array<LanguagePage>({
    // Central European
    {"bs", 1250},
    {"cs", 1250},
    {"hr", 1250},
    {"hu", 1250},
    {"pl", 1250},
    {"ro", 1250},
    {"sk", 1250},
    {"sl", 1250},
    {"sq", 1250},
    // Cyrillic
    {"ba", 1251},
    {"be", 1251},
    {"bg", 1251},
    {"kk", 1251},
    {"ky", 1251},
    {"mk", 1251},
    {"mn", 1251},
    {"ru", 1251},
    {"sah", 1251},
    {"sr", 1251},
    {"tg", 1251},
    {"tt", 1251},
    {"uk", 1251},
    // Greek, Turkish (and the Turkic languages written in Latin letters), Hebrew, Arabic script
    {"el", 1253},
    {"tr", 1254},
    {"az", 1254},
    {"uz", 1254},
    {"he", 1255},
    {"iw", 1255},
    {"ar", 1256},
    {"fa", 1256},
    {"ug", 1256},
    {"ur", 1256},
    // Baltic, Vietnamese, Thai
    {"et", 1257},
    {"lt", 1257},
    {"lv", 1257},
    {"vi", 1258},
    {"th", 874},
    // East Asian double-byte pages
    {"ja", 932},
    {"ko", 949},
    {"zh", 936},
    // Chinese is written in traditional characters in these territories
    {"zh_TW", 950},
    {"zh_HK", 950},
    {"zh_MO", 950},
    // Serbian's Latin spelling; Cyrillic is the locale's default
    {"sr@latin", 1250},
});

// The parts of "language_TERRITORY.codeset@modifier".
struct LocaleName {
    std::string_view language;
    std::string_view territory;
    std::string_view modifier;
};

LocaleName partsOf(std::string_view locale) {
    LocaleName parts;
    if (const auto at = locale.find('@'); at != std::string_view::npos) {
        parts.modifier = locale.substr(at + 1);
        locale = locale.substr(0, at);
    }
    locale = locale.substr(0, locale.find('.'));
    const auto underscore = locale.find('_');
    parts.language = locale.substr(0, underscore);
    if (underscore != std::string_view::npos)
        parts.territory = locale.substr(underscore + 1);
    return parts;
}

bool namesLanguage(std::string_view locale) {
    const std::string_view language = partsOf(locale).language;
    return language.size() >= 2 && language.size() <= 3 &&
           std::ranges::all_of(language, [](char c) { return c >= 'a' && c <= 'z'; });
}

std::optional<int> pageOf(std::string_view key) {
    const auto found = std::ranges::find(languagePages, key, &LanguagePage::language);
    if (found == languagePages.end())
        return std::nullopt;
    return found->page;
}

// The first variable of `names` that is set and not empty, as POSIX picks a category's locale.
std::string_view firstSet(const EnvironmentLookup& environment,
                          std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = environment(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

} // namespace

int ansiCodePageForLocale(std::string_view locale) {
    if (!namesLanguage(locale))
        return westernPage;
    const LocaleName parts = partsOf(locale);
    const std::string language(parts.language);
    if (parts.modifier == "cyrillic")
        return 1251; // Azeri, Uzbek, Serbian, Bosnian in Cyrillic letters
    if (!parts.modifier.empty()) {
        if (const auto page = pageOf(language + "@" + std::string(parts.modifier)))
            return *page;
    }
    if (!parts.territory.empty()) {
        if (const auto page = pageOf(language + "_" + std::string(parts.territory)))
            return *page;
    }
    return pageOf(language).value_or(westernPage);
}

int desktopAnsiCodePage(const EnvironmentLookup& environment) {
    const std::string_view characters = firstSet(environment, {"LC_ALL", "LC_CTYPE", "LANG"});
    if (namesLanguage(characters))
        return ansiCodePageForLocale(characters);
    return ansiCodePageForLocale(firstSet(environment, {"LC_ALL", "LC_MESSAGES", "LANG"}));
}

int desktopAnsiCodePage() {
    return desktopAnsiCodePage([](const char* name) { return std::getenv(name); });
}

} // namespace quillet
