/*
 * Caches assets by path, so repeated requests share one object and skip the loader. A failed load
 * leaves an entry with an empty pointer, which later requests get back until UnLoadAsset or
 * UnLoadAll removes it. The typed LoadAsset goes through the untyped one and adds only the check
 * of the asset's kind.
 */
#include "game/core/ResManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

ResManager* ResManager::Instance = nullptr;

ResManager::ResManager() {
    Instance = this;
}

ResManager::~ResManager() {
    if (Instance == this) Instance = nullptr;
}

std::shared_ptr<engine::Asset> ResManager::LoadAsset(std::string_view assetName) {
    if (assetName.empty()) return nullptr;
    auto it = loadedAssetDict.find(assetName);
    if (it == loadedAssetDict.end()) {
        // The name is copied because the view may not outlive the call, while the entry does.
        AssetToLoad entry{engine::Resources::Load(assetName), std::string(assetName)};
        if (!entry.Asset) ReportMissing(assetName);
        it = loadedAssetDict.emplace(std::string(assetName), std::move(entry)).first;
    }
    return it->second.Asset;
}

void ResManager::UnLoadAsset(std::string_view assetName) {
    auto it = loadedAssetDict.find(assetName);
    if (it == loadedAssetDict.end()) return;
    // A cached failure has nothing to unload, but its entry is still erased, so the next LoadAsset
    // tries the path again.
    if (it->second.Asset) engine::Resources::Unload(it->second.Asset);
    it->second.Asset.reset();
    loadedAssetDict.erase(it);
}

void ResManager::UnLoadAll() {
    // The cache's own references go first; otherwise they would still hold the assets during the
    // sweep below.
    loadedAssetDict.clear();
    engine::Resources::UnloadUnusedAssets();
}

// The game's own text "路径存在错误" ("the path is wrong") leads the line, so a search for it still
// finds every path error; the English and the path follow it.
void ResManager::ReportMissing(std::string_view assetName) {
    engine::Log::Once(engine::LogLevel::Error, "resources",
                      "路径存在错误 (path error): no resource at \"" + std::string(assetName) + "\"");
}

void ResManager::ReportWrongKind(std::string_view assetName) {
    engine::Log::Once(engine::LogLevel::Error, "resources",
                      "路径存在错误 (path error): the resource at \"" + std::string(assetName) +
                          "\" is not the kind of asset asked for");
}
