// Names as this system writes them: UTF-8.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "tests/ui/TitleCase.h"
#include "ui/ApplicationTitle.h"

namespace {

// The name's letters are those of its encoding: UTF-8 where its bytes are
// valid UTF-8, as this system names files. The title stays in the name's
// encoding, and its first character, however many bytes it takes, keeps its
// case.
TEST(ApplicationTitle, Utf8LettersAreLetters)
{
    const TitleCase cases[] = {
        {"T\xC3\x9CV.EXE", "T\xC3\xBCv"},                                                          // TÜV -> Tüv
        {"\xC3\x89LAN.EXE", "\xC3\x89lan"},                                                        // ÉLAN -> Élan
        {"\xC3\xA9LAN.EXE", "\xC3\xA9lan"},                                                        // éLAN -> élan
        {"\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91", "\xCE\xA3\xCE\xBF\xCF\x86\xCE\xB9\xCE\xB1"},  // ΣΟΦΙΑ -> Σοφια
        {"\xD0\x91\xD0\x90\xD0\x97\xD0\x90.exe", "\xD0\x91\xD0\xB0\xD0\xB7\xD0\xB0"},  // БАЗА -> База
        {"\xE8\xA7\xA6\xE5\x8F\x91.EXE", "\xE8\xA7\xA6\xE5\x8F\x91"},                  // no case: unchanged
        {"/opt/\xC3\x84RGER/T\xC3\x9CV", "T\xC3\xBCv"},
    };
    for (const TitleCase& c : cases)
        EXPECT_EQ(ApplicationTitle(c.programPath), c.title) << c.programPath;
}

// The letters do not come from the process's locale: under "C", which knows
// only ASCII letters, the title is the same.
TEST(ApplicationTitle, TheProcesssLocaleDoesNotCount)
{
    for (const char* locale : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr);
        EXPECT_EQ(ApplicationTitle("T\xC3\x9CV.EXE"), "T\xC3\xBCv");
        EXPECT_EQ(ApplicationTitle("T\xDCV.EXE"), "T\xFCv");
    }
    std::setlocale(LC_ALL, "C");
}

}  // namespace
