/*
 * Writes the script to a temporary file, has isql run it through the shell, and turns a nonzero
 * exit status into an exception that carries what isql printed.
 */
#include "tests/cli/IsqlScript.h"

#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/FixtureError.h"
#include "tests/fixtures/TempDirectory.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

void RunIsqlScript(const std::string& database, const std::string& script, const std::string& characterSet)
{
    const TempDirectory folder;
    const std::filesystem::path input = folder.Path() / "script.sql";
    const std::filesystem::path output = folder.Path() / "output.txt";
    WriteFile(input, script);
    // -b makes isql stop at the first error and exit with a nonzero status, which the check below
    // relies on. 2>&1 comes after the redirection to the file, so error messages land there too.
    const std::string command = std::string(ISQL_PATH) + " -q -b" +
                                (characterSet.empty() ? "" : " -ch " + characterSet) + " -user SYSDBA -i '" +
                                input.string() + "' '" + database + "' >'" + output.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        std::ifstream file(output);
        std::ostringstream text;
        text << file.rdbuf();
        throw FixtureError("isql failed on " + database + ":\n" + text.str());
    }
}
