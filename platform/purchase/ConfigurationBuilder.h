#pragma once
// The product list the game hands to initialisation. Products keep the order they were added in.

#include <string>
#include <vector>

#include "platform/purchase/Product.h"

namespace platform {

class ConfigurationBuilder {
public:
    // The standard store back end with no extra modules (the only kind this build has).
    static ConfigurationBuilder Instance() { return {}; }

    // Declares a product with its per-store identifiers; a second declaration of an id replaces the first.
    ConfigurationBuilder& AddProduct(std::string id, ProductType type,
                                     std::map<std::string, std::string, std::less<>> storeIds);
    const std::vector<ProductDefinition>& products() const { return list; }

private:
    std::vector<ProductDefinition> list;
};

}  // namespace platform
