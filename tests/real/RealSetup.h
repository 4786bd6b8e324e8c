#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What the suite of real clients and servers is given, read from the two
// environment variables:
//
// EMPTYTRIGGER_REAL_SERVERS: an INI file, one section per server:
//     [firebird25]
//     Generation=Firebird 2.5          the release line check must report for it
//     Host=127.0.0.1/3525              host, or host/port
//     User=SYSDBA                      who creates, reads and drops the test databases
//     Password=masterkey
//     Clerk=CLERK                      a user without rights: not read by this suite
//     ClerkPassword=clerkpw
//     Folder=/srv/firebird/data        a folder on the server where it can create databases
//     Client=/opt/fb25/lib/libfbclient.so.2   optional: that release's own Linux client
//     Isql=/opt/fb25/bin/isql                 optional: that release's own isql
//     Version=...                      informational
//
// EMPTYTRIGGER_REAL_CLIENTS: a folder holding clients.ini, one section per
// client library, named by its path relative to the folder:
//     [fb258-x64/fbclient.dll]
//     Client=Firebird 2.5.8            a label
//     Generation=Firebird 2.5          the release line check must report for it
//     Processor=x64                    x86 or x64
//     Sha256=...                       the file is refused unless its bytes hash to this
//     Imports=KERNEL32.dll, ...        informational: the libraries it loads
//     Source=...                       informational
//
// Lines starting with ';' are comments anywhere in both files.

struct RealServer {
    std::string name;  // the section's
    std::string generation;
    std::string host;
    int port = 3050;
    std::string user;
    std::string password;
    std::string folder;
    std::string client;  // empty when not given
    std::string isql;    // empty when not given
    std::string version;

    // "host/port:path", the form every client generation here takes.
    std::string DatabaseString(const std::string& path) const;
};

struct RealClient {
    std::string name;            // the section's, or what a client not from clients.ini is
    std::filesystem::path path;  // empty: the system's own client, by its bare name
    std::string label;
    std::string generation;
    std::string processor;  // x86 or x64
    std::string sha256;     // empty for a client that does not come from clients.ini
};

struct RealCombination {
    RealClient client;
    RealServer server;
};
// For the test's output: the client's label and generation, the server's.
void PrintTo(const RealCombination& combination, std::ostream* out);

// The cases of one build tree, or why there are none, or what was wrong
// with the files.
struct RealMatrix {
    std::vector<RealCombination> combinations;
    std::vector<std::string> skipped;  // one plain line each: a part that does not run, and why
    std::vector<std::string> errors;   // the files could not be read as described above
};

// Which clients a tree takes: a Windows tree the DLLs of its own processor,
// the native tree the system's own client (`systemClient`), each server's
// own Client= and the .so files of clients.ini of its processor.
struct RealTree {
    bool windows = false;
    std::string processor;  // x86 or x64
    std::optional<RealClient> systemClient;
};

// The matrix from the environment, read once.
const RealMatrix& TheRealMatrix(const RealTree& tree);

// "<client>_on_<server>" in letters, digits and '_', for a case's name.
std::string CaseName(const RealCombination& combination);

// Why a client library from clients.ini must not be loaded: it is missing,
// or its bytes are not the ones recorded for it. nullopt when it may be.
std::optional<std::string> RefusalToLoad(const RealClient& client);

// The libraries beside a client of clients.ini in its own folder (each
// library has a folder of its own there), which go with it: an embedded
// server's ICU libraries, say, which it loads and which load each other. A
// library that cannot load without them would say nothing of the program.
// clients.ini records no hash for them: the test prints theirs.
std::vector<std::filesystem::path> Companions(const RealClient& client);
