#pragma once
// JSON text for what the store writes. A string with a byte that is not UTF-8 (a product id from a
// bad table, say) is written with U+FFFD in its place instead of throwing out of a frame.

#include <nlohmann/json.hpp>
#include <string>

namespace platform {

inline std::string Dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
