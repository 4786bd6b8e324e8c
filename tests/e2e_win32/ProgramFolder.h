#pragma once

#include <string>

// The program set up as a technician sets it up, in a folder of its own: a
// copy of the program file under the given name, the driver library beside
// it, and the client library by the name the driver definitions give
// (VendorLib: fbclient.dll, or gds32.dll as InterBase named it). A fresh copy
// of the point-of-sale template database lies in the same folder. The folder
// is a new one in the temporary folder, or a folder of the given name in
// such a new one. The folder and everything in it go with the object.
class ProgramFolder {
public:
    ProgramFolder(const std::string& programName, const std::string& clientLibrary, const std::string& folderName = "");
    ~ProgramFolder();

    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // Windows paths ("C:\users\...\et1A2B.tmp\POSDATA.FDB").
    std::string ProgramPath() const { return path_ + "\\" + programName_; }
    std::string DatabasePath() const { return path_ + "\\POSDATA.FDB"; }

    // Writes a file beside the program (the definition files, say).
    void Write(const std::string& fileName, const std::string& text) const;

private:
    void Copy(const std::string& from, const std::string& name) const;

    std::string made_;  // the new folder in the temporary folder
    std::string path_;
    std::string programName_;
};
