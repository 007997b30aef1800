/*
 * Fills a list with one prefab per car id, in order, so a model's index is its id.
 */
#include "content/Models.h"

#include "content/race/CarModels.h"
#include "game/core/GameData.h"

namespace content {

std::vector<engine::Prefab<PlayShare>> CarModels() {
    std::vector<engine::Prefab<PlayShare>> models;
    for (int id = 0; id < GameData::kCarCount; ++id) models.push_back({CarModelTemplate(id)});
    return models;
}

}  // namespace content
