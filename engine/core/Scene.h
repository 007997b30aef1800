#pragma once
// Scenes are registered by name with a function that builds their objects; the build index is the
// order of registration. Loading is deferred to the end of the frame: every object of the old scene
// goes (except those marked to survive loads), then the new scene is built and awoken.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct Scene {
    std::string name;
    int buildIndex = -1;
    int handle = 0;  // distinct per load
    bool IsValid() const { return buildIndex >= 0; }
};

class SceneManager {
public:
    using Builder = std::function<void()>;

    // Content registration: returns the build index.
    static int Register(std::string name, Builder builder);
    static int sceneCountInBuildSettings();

    // Requests a load at the end of this frame; the last request of a frame wins.
    // An unknown name or index logs an error and loads nothing.
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static Scene GetActiveScene();
};

}  // namespace engine
