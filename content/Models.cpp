#include "content/Models.h"

#include <string>

#include "content/Shapes.h"
#include "engine/core/Color.h"

namespace content {

using engine::Color;
using engine::Vector3;

namespace {

// Factory paints, one per car id: what a fresh install shows before the player repaints.
const Color kFactoryPaint[kCarModelCount] = {
    Color::FromBytes(214, 40, 40),  Color::FromBytes(245, 245, 245), Color::FromBytes(30, 90, 200),
    Color::FromBytes(250, 190, 20), Color::FromBytes(20, 20, 24),    Color::FromBytes(40, 160, 80),
    Color::FromBytes(255, 120, 0),  Color::FromBytes(120, 40, 160),  Color::FromBytes(150, 155, 160),
    Color::FromBytes(0, 170, 190),  Color::FromBytes(180, 20, 60)};

std::shared_ptr<engine::Template> CarModel(int id) {
    std::string name = "CarModel" + std::to_string(id);
    return std::make_shared<engine::Template>(name, [id, name](engine::GameObject& root) {
        auto paint = PaintMaterial((name + "Body").c_str(), kFactoryPaint[id]);
        auto glass = PaintMaterial("Glass", Color::FromBytes(30, 40, 50));
        root.tag = "Player";
        auto* share = root.AddComponent<PlayShare>();
        share->bodyMaterial = paint;
        AddPart(root, "Body", BoxMesh({1.8f, 0.7f, 4.2f}), paint, {0, 0.55f, 0});
        AddPart(root, "Cabin", BoxMesh({1.5f, 0.5f, 2.0f}), glass, {0, 1.15f, -0.2f});
    });
}

std::shared_ptr<engine::Template> TrafficCar(int index) {
    std::string name = "AI" + std::to_string(index);
    return std::make_shared<engine::Template>(name, [index](engine::GameObject& root) {
        root.tag = "AI";
        float length = 3.8f + 0.4f * static_cast<float>(index % 4);
        auto paint = PaintMaterial("TrafficBody", Color::FromBytes(60 + 20 * index, 120, 200 - 15 * index));
        AddPart(root, "Body", BoxMesh({1.9f, 1.2f + 0.2f * static_cast<float>(index % 3), length}), paint,
                {0, 0.8f, 0});
    });
}

}  // namespace

std::vector<engine::Prefab<PlayShare>> CarModels() {
    std::vector<engine::Prefab<PlayShare>> models;
    for (int id = 0; id < kCarModelCount; ++id) models.push_back({CarModel(id)});
    return models;
}

std::vector<std::shared_ptr<engine::Template>> TrafficTemplates() {
    std::vector<std::shared_ptr<engine::Template>> templates;
    for (int i = 0; i < kTrafficTemplateCount; ++i) templates.push_back(TrafficCar(i));
    return templates;
}

}  // namespace content
