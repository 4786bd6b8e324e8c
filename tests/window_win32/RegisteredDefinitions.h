#pragma once

#include <string>

// The two definition files in a folder of their own, made the current
// user's through the values of HKEY_CURRENT_USER\Software\Borland\DBExpress
// for the object's lifetime; the values that were there before come back
// afterwards. The tests run in a Wine prefix of their own, whose registry is
// theirs to change.
class RegisteredDefinitions {
public:
    RegisteredDefinitions(const std::string& connections, const std::string& drivers);
    ~RegisteredDefinitions();

    RegisteredDefinitions(const RegisteredDefinitions&) = delete;
    RegisteredDefinitions& operator=(const RegisteredDefinitions&) = delete;

private:
    struct SavedValue {
        const char* name;
        bool existed;
        std::string data;
    };

    std::string folder_;
    SavedValue saved_[2];
};
