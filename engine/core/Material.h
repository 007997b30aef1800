#pragma once
// Surface data for the renderer: named colour and number properties. The car paint is the colour
// property "_DiffuseColor"; the renderer reads whatever names its shaders know.

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"

namespace engine {

class Material : public Asset {
public:
    explicit Material(std::string materialName = {}, std::string shaderName = "Lit")
        : Asset(std::move(materialName)), shader(std::move(shaderName)) {}

    std::string shader;       // which shading the renderer applies ("Lit", "Unlit", "Emissive")
    std::string texturePath;  // optional picture resource, empty for plain colour

    bool HasColor(std::string_view property) const { return colors.count(property) > 0; }
    // The colour under `property`, or white when it has none.
    Color GetColor(std::string_view property) const {
        auto it = colors.find(property);
        return it == colors.end() ? Color::white() : it->second;
    }
    void SetColor(std::string_view property, const Color& c) { colors[std::string(property)] = c; }
    // Whether the sun and lamps shade it; an emissive or unlit surface shows its colour as it is.
    bool lit() const { return shader != "Emissive" && shader != "Unlit"; }
    // The colour the renderer multiplies into the surface: an emissive one's emission colour when
    // it has one, else the diffuse colour.
    Color BaseColor() const {
        return GetColor(shader == "Emissive" && HasColor("_EmissionColor") ? "_EmissionColor"
                                                                           : "_DiffuseColor");
    }
    float GetFloat(std::string_view property, float fallback = 0) const {
        auto it = floats.find(property);
        return it == floats.end() ? fallback : it->second;
    }
    void SetFloat(std::string_view property, float v) { floats[std::string(property)] = v; }

private:
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
};

}  // namespace engine
