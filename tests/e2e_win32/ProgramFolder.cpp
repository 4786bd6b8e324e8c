/*
 * Builds a temporary folder holding the program, its driver, the client library and a database,
 * and empties and removes it again in the destructor. The copies go in by fixed or given names,
 * and later writes land beside them.
 */
#include "tests/e2e_win32/ProgramFolder.h"

#include <windows.h>

#include <fstream>

#include "tests/fixtures/FixtureError.h"

ProgramFolder::ProgramFolder(const std::string& programName, const std::string& clientLibrary,
                             const std::string& folderName)
    : programName_(programName)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    char folder[MAX_PATH];
    if (GetTempFileNameA(temp, "et", 0, folder) == 0)  // a unique name, made as a file
        throw FixtureError("cannot make a folder name in " + std::string(temp));
    // GetTempFileNameA has created a file to reserve the name; it must go before a folder can take
    // the same name.
    DeleteFileA(folder);
    if (!CreateDirectoryA(folder, nullptr))
        throw FixtureError("cannot create " + std::string(folder));
    made_ = folder;
    // Without a folderName both paths stay equal; with one, path_ moves to the inner folder, and
    // the destructor sees from the difference that two folders have to be removed.
    path_ = made_;
    if (!folderName.empty()) {
        path_ += "\\" + folderName;
        if (!CreateDirectoryA(path_.c_str(), nullptr))
            throw FixtureError("cannot create " + path_);
    }

    Copy(EMPTYTRIGGER_PATH, programName);
    Copy(DRIVER_LIBRARY_PATH, "dbexpint.dll");
    Copy(std::string(CLIENT_STANDIN_FOLDER) + "/" + clientLibrary, clientLibrary);
    Copy(POS_TEMPLATE_PATH, "POSDATA.FDB");
}

ProgramFolder::~ProgramFolder()
{
    WIN32_FIND_DATAA entry;
    // RemoveDirectoryA refuses a folder that still has files, so these are deleted first; the
    // calls for "." and ".." simply fail.
    const HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do
            DeleteFileA((path_ + "\\" + entry.cFileName).c_str());
        while (FindNextFileA(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryA(path_.c_str());
    if (path_ != made_)
        RemoveDirectoryA(made_.c_str());
}

void ProgramFolder::Write(const std::string& fileName, const std::string& text) const
{
    const std::string path = path_ + "\\" + fileName;
    std::ofstream file(path, std::ios::binary);
    file << text;
    // Flushing here brings a failure of the buffered write to light while it can still be thrown.
    if (!file.flush())
        throw FixtureError("cannot write " + path);
}

void ProgramFolder::Copy(const std::string& from, const std::string& name) const
{
    const std::string to = path_ + "\\" + name;
    // TRUE makes the copy fail when the name is already taken, rather than overwrite it.
    if (!CopyFileA(from.c_str(), to.c_str(), TRUE))
        throw FixtureError("cannot copy " + from + " to " + to + " (error " + std::to_string(GetLastError()) + ")");
}
