// A server that dies under an open connection (killed, as a crash or a
// power cut would end it) and comes back: the press after it fails with the
// client's text and closes the connection, and the press after that
// connects again and finishes the job in the same program run. The server
// is one of the test's own, so that killing it disturbs no other test.
#include "removal/RemovalList.h"
#include "tests/db/ShopFixture.h"
#include "tests/fixtures/PrivateServer.h"
#include "tests/fixtures/ServerDatabase.h"
#include "tests/fixtures/ServerSettings.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerRestartTest, AfterTheServerIsKilledAndBackTheNextPressesFinishTheJob)
{
    const std::optional<ServerSettings> shared = ServerSettings::Load();
    ASSERT_TRUE(shared.has_value()) << "the loopback server fixture did not run";
    PrivateServer server(*shared);
    ServerDatabase database(server.Settings());
    const std::string path = database.DatabaseString();
    Shop shop(path, LoginTo(path, shared->owner, shared->ownerPassword));

    // A run under way: ten entries handled, the eleventh probed, its result
    // still open, when the server dies.
    constexpr std::size_t kHandled = 10;
    for (std::size_t i = 0; i < kHandled; ++i) {
        ASSERT_FALSE(shop.Removal().IsTriggerAbsent(kRemovalList[i].table, kRemovalList[i].trigger));
        shop.Removal().DropTrigger(kRemovalList[i].trigger);
    }
    ASSERT_FALSE(shop.Removal().IsTriggerAbsent(kRemovalList[kHandled].table, kRemovalList[kHandled].trigger));
    server.Kill();
    server.Start();

    const std::optional<Failure> failure = FailureOf([&] { shop.Removal().RemoveListedTriggers(); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->className, "EDatabaseError");
    // Which of the two the client meets first depends on whether its next
    // packet still fits into the dead socket's buffer.
    EXPECT_TRUE(failure->text == "Error reading data from the connection." ||
                failure->text == "Error writing data to the connection.")
        << failure->text;
    EXPECT_FALSE(shop.Connection().Connected());
    EXPECT_EQ(database.Triggers(), TriggersFromEntry(kHandled + 1));

    const std::size_t before = shop.Statements().size();
    shop.Removal().RemoveListedTriggers();

    // The finishing press probes every entry and drops what the first left.
    auto finishing = shop.Statements();
    finishing.erase(finishing.begin(), finishing.begin() + static_cast<long>(before));
    auto expected = ProbesAndDrops();
    for (std::size_t i = 0; i < kHandled; ++i)
        std::erase(expected, DropText(std::string(kRemovalList[i].trigger)));
    EXPECT_EQ(finishing, expected);
    EXPECT_EQ(shop.CountRecords("ATTACH"), 2);
    EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
}

}  // namespace
