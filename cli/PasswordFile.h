#pragma once

#include <string>

// The password that --password-file names, as the Firebird tools'
// -fetch_password read one: the file's first line, without its line end
// (LF or CR LF) and without a UTF-8 byte-order mark before it. The bytes
// are taken as they stand, in the system's code page like every text of
// the definition files. Only a regular file of at most 64 KB is read.
// Throws EUsageError, with the file's name and never its contents, for a
// file that cannot be read or whose first line is empty: the command line
// then asks for something that cannot be given, and nothing is touched.
std::string ReadPasswordFile(const std::string& path);
