#pragma once
// The process-wide preferences the game reads and writes by name: a static front for one KeyValueStore.
//
// The application installs the store it opened on the player's data folder at start-up. Until one is
// installed (and again after Reset()) the first use creates an in-memory store, so tests and tools
// work without touching any file. Each call forwards to KeyValueStore and keeps its contract: values
// are durable when a setter returns, reads come from memory, nothing throws.
//
// Not thread-safe: only the main thread may use it.

#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"

namespace engine {

class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    // The current store. Install(nullptr) behaves as Reset().
    static void Install(std::unique_ptr<KeyValueStore> store);
    static KeyValueStore& Store();
    // Closes the current store; the next use starts an empty in-memory one.
    static void Reset();

    // Reads. A missing key or a value of another type reads as `defaultValue`.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);

    // Writes.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

    // Counters and bests, changed atomically in the file (see KeyValueStore).
    static int AddInt(std::string_view key, int delta, int ifMissing);
    static bool TakeInt(std::string_view key, int amount, int ifMissing);
    static int RaiseInt(std::string_view key, int value, int ifMissing);

    // The store's sentence for the player; empty while all is well.
    static std::string Status();
};

}  // namespace engine
