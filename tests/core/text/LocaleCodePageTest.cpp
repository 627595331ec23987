/*
 * Checks which Windows ANSI code page a locale name leads to, and which locale variable decides
 * when several are set. Both tests run over tables of cases. The second hands the code its
 * variables through a lookup function, so the environment of the machine running the test has no
 * influence on the result.
 */
#include "core/text/LocaleCodePage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

struct LocaleCase {
    const char* locale;
    int page;
};

class LocalePage : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocalePage, IsTheOneWindowsUsesForTheLanguage) {
    EXPECT_EQ(quillet::ansiCodePageForLocale(GetParam().locale), GetParam().page)
        << GetParam().locale;
}

// The encoding after the dot does not decide: ru_RU.KOI8-R still gives 1251. A script modifier
// does: sr_RS gives 1251 but with @latin 1250, and uz_UZ gives 1254 but with @cyrillic 1251. For
// Chinese the region decides, CN and SG giving 936, TW and HK 950. Names without a language, such
// as C or the empty one, give 1252.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalePage,
    testing::Values(LocaleCase{"", 1252}, LocaleCase{"C", 1252}, LocaleCase{"POSIX", 1252},
                    LocaleCase{"C.UTF-8", 1252}, LocaleCase{"en_US.UTF-8", 1252},
                    LocaleCase{"de_DE.UTF-8", 1252}, LocaleCase{"fr_FR@euro", 1252},
                    LocaleCase{"hi_IN", 1252}, LocaleCase{"pl_PL.UTF-8", 1250},
                    LocaleCase{"cs_CZ", 1250}, LocaleCase{"hu_HU.ISO-8859-2", 1250},
                    LocaleCase{"ru_RU.UTF-8", 1251}, LocaleCase{"ru_RU.KOI8-R", 1251},
                    LocaleCase{"uk_UA.UTF-8", 1251}, LocaleCase{"sr_RS.UTF-8", 1251},
                    LocaleCase{"sr_RS.UTF-8@latin", 1250}, LocaleCase{"uz_UZ.UTF-8", 1254},
                    LocaleCase{"uz_UZ.UTF-8@cyrillic", 1251}, LocaleCase{"el_GR.UTF-8", 1253},
                    LocaleCase{"tr_TR.UTF-8", 1254}, LocaleCase{"he_IL.UTF-8", 1255},
                    LocaleCase{"ar_EG.UTF-8", 1256}, LocaleCase{"fa_IR", 1256},
                    LocaleCase{"lt_LT.UTF-8", 1257}, LocaleCase{"lv_LV", 1257},
                    LocaleCase{"et_EE", 1257}, LocaleCase{"vi_VN", 1258},
                    LocaleCase{"th_TH.UTF-8", 874}, LocaleCase{"ja_JP.eucJP", 932},
                    LocaleCase{"zh_CN.GB18030", 936}, LocaleCase{"zh_SG.UTF-8", 936},
                    LocaleCase{"zh_TW.Big5", 950}, LocaleCase{"zh_HK.UTF-8", 950},
                    LocaleCase{"ko_KR.UTF-8", 949}, LocaleCase{"sah_RU", 1251}));

struct EnvironmentCase {
    const char* what;
    // A name missing here is an unset variable; one mapped to "" is set but empty.
    std::map<std::string, std::string> variables;
    int page;
};

class DesktopPage : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(DesktopPage, FollowsTheLocaleVariablesInTheirOrder) {
    const auto& variables = GetParam().variables;
    // Answers as getenv does, with null for an unset variable. The pointer leads into the test
    // parameter's own string, so it stays valid throughout the call.
    const auto lookup = [&variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(quillet::desktopAnsiCodePage(lookup), GetParam().page) << GetParam().what;
}

// LC_MESSAGES counts only when the locale for characters names no language: C.UTF-8 in LC_CTYPE
// lets uk_UA through to 1251, while de_DE in LANG already settles on 1252 despite ru_RU in
// LC_MESSAGES.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopPage,
    testing::Values(
        EnvironmentCase{"nothing set", {}, 1252},
        EnvironmentCase{"LANG", {{"LANG", "ru_RU.UTF-8"}}, 1251},
        EnvironmentCase{
            "LC_CTYPE over LANG", {{"LANG", "en_GB.UTF-8"}, {"LC_CTYPE", "pl_PL"}}, 1250},
        EnvironmentCase{"LC_ALL over all",
                        {{"LC_ALL", "el_GR.UTF-8"}, {"LC_CTYPE", "pl_PL"}, {"LANG", "ru_RU"}},
                        1253},
        EnvironmentCase{"empty LC_ALL counts as unset", {{"LC_ALL", ""}, {"LANG", "ja_JP"}}, 932},
        EnvironmentCase{"messages when characters name no language",
                        {{"LC_CTYPE", "C.UTF-8"}, {"LC_MESSAGES", "uk_UA.UTF-8"}},
                        1251},
        EnvironmentCase{"characters before messages",
                        {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}},
                        1252},
        EnvironmentCase{"LC_ALL of C is C for messages too",
                        {{"LC_ALL", "C.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}},
                        1252}));
