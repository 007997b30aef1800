#pragma once
// Something loaded by path: a template, a sound clip, a picture, a material.
// Assets are shared: whoever holds one keeps it alive.

#include <string>

namespace engine {

class Asset {
public:
    explicit Asset(std::string assetName = {}) : name(std::move(assetName)) {}
    virtual ~Asset() = default;
    std::string name;
};

}  // namespace engine
