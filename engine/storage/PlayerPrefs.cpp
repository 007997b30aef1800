/*
 * Holds one process-wide store and sends reads, writes, counters and status queries to it through
 * Store(), which creates an in-memory store when none is there. Ownership stays in Current(), so
 * Install and Reset decide when a store closes. Install has to run before the first write that
 * must reach a file.
 */
#include "engine/storage/PlayerPrefs.h"

#include <utility>

#include "engine/core/StaticReset.h"

namespace engine {

namespace {
// Constructed on the first call, so a static initializer elsewhere that uses preferences still
// finds a valid pointer.
std::unique_ptr<KeyValueStore>& Current() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
// The process closes its store before the resets run; this only catches one left open.
StaticReset resetCurrentStore([] { Current().reset(); });
}  // namespace

void PlayerPrefs::Install(std::unique_ptr<KeyValueStore> store) {
    // The old store is destroyed once the new one is in place, which runs its last retry of
    // unsaved changes; references taken from Store() before this dangle.
    Current() = std::move(store);
}

KeyValueStore& PlayerPrefs::Store() {
    auto& store = Current();
    // Values written to this fallback are not carried over: a later Install destroys them with it.
    if (!store) store = KeyValueStore::OpenInMemory();
    return *store;
}

void PlayerPrefs::Reset() {
    Current().reset();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
void PlayerPrefs::Save() {
    Store().Save();
}

int PlayerPrefs::AddInt(std::string_view key, int delta, int ifMissing) {
    return Store().AddInt(key, delta, ifMissing);
}
bool PlayerPrefs::TakeInt(std::string_view key, int amount, int ifMissing) {
    return Store().TakeInt(key, amount, ifMissing);
}
int PlayerPrefs::RaiseInt(std::string_view key, int value, int ifMissing) {
    return Store().RaiseInt(key, value, ifMissing);
}

std::string PlayerPrefs::Status() {
    return Store().status();
}

}  // namespace engine
