#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "tests/fixtures/ServerDatabase.h"
#include "tests/fixtures/ServerSettings.h"

// A test against a fresh database of its own on the loopback server that the
// test run started.
class ServerDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = ServerSettings::Load();
        ASSERT_TRUE(settings.has_value()) << "the loopback server fixture did not run";
        database.emplace(*settings);
    }

    std::optional<ServerSettings> settings;
    std::optional<ServerDatabase> database;
};
