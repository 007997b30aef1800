/*
 * Keeps two maps in the engine's registry, factories by path and the assets they made. Load looks
 * among the made assets first and runs a factory only on a miss. The unload calls drop the
 * registry's own reference.
 */
#include "engine/core/Resources.h"

#include "engine/core/Engine.h"

namespace engine {

static Resources::Registry& Reg() {
    return Engine::Get().resources;
}

void Resources::Register(std::string path, Factory factory) {
    auto& r = Reg();
    // Without this, Load would go on returning the old factory's asset. It must come before path
    // is moved from.
    r.loaded.erase(path);
    r.factories[std::move(path)] = std::move(factory);
}

bool Resources::IsRegistered(std::string_view path) {
    return Reg().factories.count(path) > 0;
}

std::shared_ptr<Asset> Resources::Load(std::string_view path) {
    auto& r = Reg();
    if (auto it = r.loaded.find(path); it != r.loaded.end()) return it->second;
    auto f = r.factories.find(path);
    if (f == r.factories.end() || !f->second) return nullptr;
    ++r.factoryRuns;
    std::shared_ptr<Asset> asset = f->second();
    // A null result is not kept, so the next load runs the factory again and counts it again.
    if (asset) r.loaded.emplace(std::string(path), asset);
    return asset;
}

void Resources::Unload(const std::shared_ptr<Asset>& asset) {
    auto& loaded = Reg().loaded;
    for (auto it = loaded.begin(); it != loaded.end();)
        it = it->second == asset ? loaded.erase(it) : std::next(it);
}

void Resources::UnloadUnusedAssets() {
    auto& loaded = Reg().loaded;
    // A count of 1 is the registry's own reference.
    for (auto it = loaded.begin(); it != loaded.end();)
        it = it->second.use_count() == 1 ? loaded.erase(it) : std::next(it);
}

int Resources::factoryRuns() {
    return Reg().factoryRuns;
}
int Resources::loadedCount() {
    return static_cast<int>(Reg().loaded.size());
}

}  // namespace engine
