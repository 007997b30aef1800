#pragma once
// The game's built-in resources, registered by path by the content and loaded on demand.
//
// A path's factory runs on its first load; the asset then stays loaded, and later loads return the
// same object, until `Unload` forgets it or `UnloadUnusedAssets` finds nobody else holds it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"

namespace engine {

class Resources {
public:
    using Factory = std::function<std::shared_ptr<Asset>()>;

    // Registration (content). A second registration of a path replaces the first.
    static void Register(std::string path, Factory factory);
    static bool IsRegistered(std::string_view path);

    // Returns the asset at `path`, or null when no resource has that path.
    static std::shared_ptr<Asset> Load(std::string_view path);
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(Load(path));
    }
    // Forgets one loaded asset; holders keep theirs until they let go.
    static void Unload(const std::shared_ptr<Asset>& asset);
    // Forgets every loaded asset nobody else holds.
    static void UnloadUnusedAssets();

    // How many times factories have run, and how many assets are loaded (for tests and tools).
    static int factoryRuns();
    static int loadedCount();

    struct Registry {
        std::map<std::string, Factory, std::less<>> factories;
        std::map<std::string, std::shared_ptr<Asset>, std::less<>> loaded;
        int factoryRuns = 0;
    };
};

}  // namespace engine
