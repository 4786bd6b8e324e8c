#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/real/RealSetup.h"

// What a finished program left: its exit code (on Linux 128 + the signal
// number when a signal ended it; under Wine a Windows exception's code), its
// stdout and its stderr, line ends as LF.
struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// One press of the window's button, as a user gives it: the exit code once
// the program ended, and the text of each box it showed (each answered with
// OK, and the window then closed, as the user would).
struct PressResult {
    int exitCode = -1;
    std::vector<std::string> boxes;
};

// A shop's machine with one real client library: the window program, the
// command line and the driver in a folder of their own, the two definition
// files naming the client as VendorLib and the [Tavlin] connection given to
// Define. On Linux the definition files are found through the registry file
// and the client by its path (or, for the system's own, its bare name); on
// Windows they lie beside the programs, and the client library (refused
// unless its SHA-256 is the recorded one) is copied there under a name that
// none of Wine's builtin stand-ins has, with the libraries beside it in its
// own folder (Companions). One definition per system: RealShop_posix.cpp,
// RealShop_win32.cpp.
class RealShop {
public:
    explicit RealShop(const RealClient& client);
    ~RealShop();
    RealShop(const RealShop&) = delete;
    RealShop& operator=(const RealShop&) = delete;

    // Writes dbxconnections.ini with this [Tavlin] section.
    void Define(const std::string& connectionSection);

    // The Database setting that reaches `path` through `port` of the
    // server's host, as this client takes it: "host/port:path". An
    // InterBase client reads the part after '/' as a service name only; on
    // Windows the shop's services file then gets an entry for the port, as
    // a technician adds one for a server off port 3050, removed with the
    // shop.
    std::string DatabaseString(const RealServer& server, int port, const std::string& path);

    // emptytrigger-cli with `arguments`, run to its end in the shop's folder.
    ProgramResult Cli(const std::vector<std::string>& arguments) const;
    // The window program started, its button pressed once, and its end.
    PressResult PressOnce() const;

    // Whether the shop's folder holds a file of that name (a backup, say).
    bool HasFile(const std::string& name) const;

private:
    struct Setup;
    std::unique_ptr<Setup> setup_;
};

// The tree's own clients and processor for the matrix.
RealTree ThisTree();
