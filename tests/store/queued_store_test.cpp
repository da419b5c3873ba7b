// The queued store (the browser's, without the browser): what it hands over, when a write counts
// as committed and kept, and what it says when the storage fails or is missing.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/headless/harness.h"
#include "support/held_store.h"

using testsupport::HeldStore;
using zw::StoreFault;

namespace {

class QueuedStore : public ::testing::Test {
protected:
    zw::Harness h;  // the context whose store the tests set
    void TearDown() override { zw::setPrefs(nullptr); }
};

TEST_F(QueuedStore, AWriteIsCommittedWhenTheStorageAnswersItAndTheAnswersComeInOrder) {
    HeldStore held;
    zw::Prefs& p = held.store();
    EXPECT_TRUE(p.setFloat("ZW_Game1HighScore", 2000));
    EXPECT_TRUE(p.setFloat("SoundVolume", 0));
    ASSERT_EQ(held.writes().size(), 2u);
    EXPECT_EQ(held.writes()[0].id, 1u);
    EXPECT_EQ(held.writes()[1].key, "SoundVolume");
    EXPECT_EQ(p.getFloat("ZW_Game1HighScore"), 2000);  // read from memory at once
    EXPECT_FALSE(p.isCommitted(1));

    held.store().settled(1, true);
    EXPECT_TRUE(p.isCommitted(1));
    EXPECT_FALSE(p.isCommitted(p.lastWrite()));
    held.commit();
    EXPECT_TRUE(p.isCommitted(p.lastWrite()));
    EXPECT_TRUE(p.isKept("ZW_Game1HighScore"));
}

TEST_F(QueuedStore, AFailedWriteIsNotKeptUntilItSucceedsAndTheStoreSaysWhyOnce) {
    HeldStore held;
    zw::Prefs& p = held.store();
    p.setFloat("ZW_Game1HighScore", 2000);
    held.fail(StoreFault::Full, "QuotaExceededError: full");
    EXPECT_TRUE(p.isCommitted(p.lastWrite()));  // answered: nothing is on its way
    EXPECT_FALSE(p.isKept("ZW_Game1HighScore"));
    EXPECT_EQ(p.takeReport(), (zw::StoreReport{StoreFault::Full, false}));
    EXPECT_TRUE(h.log().contains(zw::LogLevel::Error, "QuotaExceededError: full"));

    // The same value again is written again (what the storage holds is not known), and kept.
    p.setFloat("ZW_Game1HighScore", 2000);
    ASSERT_EQ(held.writes().size(), 2u);
    held.commit();
    EXPECT_TRUE(p.isKept("ZW_Game1HighScore"));
    EXPECT_EQ(p.takeReport(), std::nullopt);
}

TEST_F(QueuedStore, AValueTheStorageHoldsAlreadyIsNotHandedOverAgain) {
    HeldStore held({{"SoundVolume", 1}});
    zw::Prefs& p = held.store();
    p.setFloat("SoundVolume", 1);  // every scene's sound toggle stores its setting as it wakes
    EXPECT_TRUE(held.writes().empty());
    EXPECT_TRUE(p.isCommitted(p.lastWrite()));

    p.setFloat("SoundVolume", 0);
    p.setFloat("SoundVolume", 1);  // the storage may hold 0 by now: written
    EXPECT_EQ(held.writes().size(), 2u);
    held.commit();
    p.setFloat("SoundVolume", 1);
    EXPECT_EQ(held.writes().size(), 2u);

    p.deleteKey("SoundVolume");
    held.commit();
    p.setFloat("SoundVolume", 1);  // gone from the storage: written again
    ASSERT_EQ(held.writes().size(), 4u);
    EXPECT_TRUE(held.writes()[2].removes);
}

TEST_F(QueuedStore, WithoutStorageTheValuesLiveInMemoryAndTheStoreSaysWhy) {
    zw::setPrefs(std::make_unique<zw::QueuedPrefs>(StoreFault::Unavailable, "no IndexedDB"));
    zw::Prefs& p = zw::prefs();
    EXPECT_FALSE(p.setFloat("ZW_Game1HighScore", 2000));
    EXPECT_EQ(p.getFloat("ZW_Game1HighScore"), 2000);
    EXPECT_FALSE(p.isKept("ZW_Game1HighScore"));
    EXPECT_TRUE(p.isCommitted(p.lastWrite()));  // nothing to wait for
    EXPECT_EQ(p.takeReport(), (zw::StoreReport{StoreFault::Unavailable, false}));
}

TEST_F(QueuedStore, CarryingOverTakesOnlyTheKeysTheStoreDoesNotHold) {
    HeldStore held({{"ZW_Game1HighScore", 2500}});
    EXPECT_EQ(held.store().carryOver({{"ZW_Game1HighScore", 1900}, {"ZW_Game2HighScore", 1950}, {"SoundVolume", 0}}), 2);
    EXPECT_EQ(held.store().getFloat("ZW_Game1HighScore"), 2500);
    EXPECT_EQ(held.store().getFloat("ZW_Game2HighScore"), 1950);
    ASSERT_EQ(held.writes().size(), 2u);
    EXPECT_EQ(held.writes()[1].key, "SoundVolume");
}

}  // namespace
