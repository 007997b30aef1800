#include "game/core/ResManager.h"

#include "engine/core/Resources.h"

ResManager* ResManager::Instance = nullptr;

ResManager::ResManager() { Instance = this; }

ResManager::~ResManager() {
    if (Instance == this) Instance = nullptr;
}

std::shared_ptr<engine::Asset> ResManager::LoadAsset(std::string_view assetName) {
    if (assetName.empty()) return nullptr;
    auto it = loadedAssetDict.find(assetName);
    if (it == loadedAssetDict.end()) {
        AssetToLoad entry{engine::Resources::Load(assetName), std::string(assetName)};
        it = loadedAssetDict.emplace(std::string(assetName), std::move(entry)).first;
    }
    return it->second.Asset;
}

void ResManager::UnLoadAsset(std::string_view assetName) {
    auto it = loadedAssetDict.find(assetName);
    if (it == loadedAssetDict.end()) return;
    if (it->second.Asset) engine::Resources::Unload(it->second.Asset);
    it->second.Asset.reset();
    loadedAssetDict.erase(it);
}

void ResManager::UnLoadAll() {
    loadedAssetDict.clear();
    engine::Resources::UnloadUnusedAssets();
}
