/*
 * Collects product definitions, finding a repeated id by linear search and overwriting that entry
 * where it stands.
 */
#include "platform/purchase/ConfigurationBuilder.h"

namespace platform {

ConfigurationBuilder& ConfigurationBuilder::AddProduct(
    std::string id, ProductType type, std::map<std::string, std::string, std::less<>> storeIds) {
    ProductDefinition def{std::move(id), type, std::move(storeIds)};
    for (ProductDefinition& known : list) {
        if (known.id == def.id) {
            // Adding A, B, then A again leaves A first.
            known = std::move(def);
            return *this;
        }
    }
    list.push_back(std::move(def));
    return *this;
}

}  // namespace platform
