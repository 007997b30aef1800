#pragma once
// The asset cache: every named resource the game loads goes through here. A failed load is cached
// too, so a missing resource is asked for once.
//
// A path with nothing behind it, or with an asset of another kind than the caller asked for, is bad
// content, not a programmer error: it is logged here, once per path for the whole process (under
// "resources", naming the path), and the caller gets empty. Callers handle the empty result and log
// nothing of their own about it.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Assert.h"
#include "engine/core/Asset.h"

class ResManager {
public:
    static ResManager* Instance;
    // The live manager. Start-up creates it before any scene runs, so a missing one is a programmer
    // error (asserted), never a state to handle. Tests may set `Instance` to one of their own.
    static ResManager& Get() {
        CD_ASSERT(Instance, "ResManager is not created: the start scene's GameContext creates it");
        return *Instance;
    }

    struct AssetToLoad {
        std::shared_ptr<engine::Asset> Asset;  // empty when nothing was found
        std::string AssetName;                 // the resource path
    };

    ResManager();
    ~ResManager();
    ResManager(const ResManager&) = delete;
    ResManager& operator=(const ResManager&) = delete;

    std::map<std::string, AssetToLoad, std::less<>> loadedAssetDict;

    // The asset at `assetName`, or empty (also for an empty name, which is not cached).
    std::shared_ptr<engine::Asset> LoadAsset(std::string_view assetName);
    // Typed form: a result of another kind reads as empty.
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view assetName) {
        std::shared_ptr<engine::Asset> asset = LoadAsset(assetName);
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(asset);
        if (asset && !typed) ReportWrongKind(assetName);
        return typed;
    }
    void UnLoadAsset(std::string_view assetName);
    void UnLoadAll();

private:
    static void ReportMissing(std::string_view assetName);
    static void ReportWrongKind(std::string_view assetName);
};
