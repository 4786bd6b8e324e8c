#pragma once

#include "ui/Application.h"

// The application object of one test, made and destroyed by the test as the
// program's entry makes and destroys it, and readied: each test starts with
// no form, no stale input and no request of another test's left over.
class TestApplication {
public:
    TestApplication() { application_.Initialize(); }

    TApplication& operator*() { return application_; }
    TApplication* operator->() { return &application_; }

private:
    static inline char name_[] = "window_contract_tests";
    int argc_ = 1;
    char* argv_[2] = {name_, nullptr};
    TApplication application_{argc_, argv_};
};
