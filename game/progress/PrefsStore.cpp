/*
 * Passes typed reads and writes on to PlayerPrefs and keeps no state of its own. Only booleans and
 * colours are converted here, because they are stored as text and as four separate floats.
 */
#include "game/progress/PrefsStore.h"

#include "engine/storage/PlayerPrefs.h"

using engine::PlayerPrefs;

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue);
}
void PrefsStore::SetInt(std::string_view key, int value) {
    PlayerPrefs::SetInt(key, value);
}
float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
    return PlayerPrefs::GetFloat(key, defaultValue);
}
void PrefsStore::SetFloat(std::string_view key, float value) {
    PlayerPrefs::SetFloat(key, value);
}

bool PrefsStore::GetBool(std::string_view key, bool defaultValue) {
    // The key is tested first because the comparison below cannot tell a missing key from a stored
    // "false"; a map's lock flag, for one, needs its default of true.
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    return PlayerPrefs::GetString(key, "") == "true";
}

void PrefsStore::SetBool(std::string_view key, bool value) {
    PlayerPrefs::SetString(key, value ? "true" : "false");
}

engine::Color PrefsStore::GetColor(std::string_view key, const engine::Color& co) {
    std::string k(key);
    // A colour saved under "X" has its red under "XSTR_COLOR_R".
    return {PlayerPrefs::GetFloat(k + STR_COLOR_R, co.r), PlayerPrefs::GetFloat(k + STR_COLOR_G, co.g),
            PlayerPrefs::GetFloat(k + STR_COLOR_B, co.b), PlayerPrefs::GetFloat(k + STR_COLOR_A, co.a)};
}

void PrefsStore::SetColor(std::string_view key, const engine::Color& co) {
    std::string k(key);
    PlayerPrefs::SetFloat(k + STR_COLOR_R, co.r);
    PlayerPrefs::SetFloat(k + STR_COLOR_G, co.g);
    PlayerPrefs::SetFloat(k + STR_COLOR_B, co.b);
    PlayerPrefs::SetFloat(k + STR_COLOR_A, co.a);
}

void PrefsStore::Flush() {
    PlayerPrefs::Save();
}

// PlayerManager passes the opening balance as ifMissing, 1000 for coins and 10 for tickets, so a
// wallet never stored does not start from 0.
int PrefsStore::AddInt(std::string_view key, int delta, int ifMissing) {
    return PlayerPrefs::AddInt(key, delta, ifMissing);
}
bool PrefsStore::TakeInt(std::string_view key, int amount, int ifMissing) {
    return PlayerPrefs::TakeInt(key, amount, ifMissing);
}
int PrefsStore::RaiseInt(std::string_view key, int value, int ifMissing) {
    return PlayerPrefs::RaiseInt(key, value, ifMissing);
}

std::string PrefsStore::Status() {
    return PlayerPrefs::Status();
}
