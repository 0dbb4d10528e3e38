// The desktop's secret service through QtKeychain: a round trip against the
// private gnome-keyring-daemon that scripts/test starts (skipped without it).
#include "platform/linux/KeychainSecretStore.h"

#include <QUuid>

#include <gtest/gtest.h>

TEST(KeychainSecretStore, KeepsReadsAndRemovesASecret) {
    // A fresh UUID gives each run a store name of its own.
    platform::KeychainSecretStore store("Tolvane test " + QUuid::createUuid().toString());
    const QString key = "USPS consumer secret";
    // Unavailable means no secret service answered. When TOLVANE_TEST_KEYRING is 1 a service was
    // expected, so the test fails instead of skipping.
    if (store.Read(key).status == platform::SecretStatus::Unavailable) {
        if (qEnvironmentVariableIntValue("TOLVANE_TEST_KEYRING") == 1)
            FAIL() << "the test secret service is not running";
        GTEST_SKIP() << "no secret service on this session bus";
    }
    EXPECT_EQ(store.Read(key).status, platform::SecretStatus::NotFound);
    // Non-ASCII letters in the value check that it comes back unchanged.
    ASSERT_EQ(store.Write(key, "s3cret ÄÖÜ value"), platform::SecretStatus::Ok);
    const platform::SecretRead read = store.Read(key);
    EXPECT_EQ(read.status, platform::SecretStatus::Ok);
    EXPECT_EQ(read.value, "s3cret ÄÖÜ value");
    ASSERT_EQ(store.Write(key, "replaced"), platform::SecretStatus::Ok);
    EXPECT_EQ(store.Read(key).value, "replaced");
    EXPECT_EQ(store.Remove(key), platform::SecretStatus::Ok);
    EXPECT_EQ(store.Read(key).status, platform::SecretStatus::NotFound);
    // Removing a key that is already gone still reports Ok.
    EXPECT_EQ(store.Remove(key), platform::SecretStatus::Ok) << "removing what is not there";
}
