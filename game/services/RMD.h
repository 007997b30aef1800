#pragma once
// The envelope of one answer of the promotion configuration server: {"rc": 0, "msg": ..., "data": ...}.
// `rc` stays -1 until an answer sets it; 0 means success. `data` carries the configuration XML as a
// JSON string.

#include <nlohmann/json.hpp>
#include <string>

class RMD {
public:
    int rc = -1;
    std::string msg;      // informative only
    nlohmann::json data;  // null until set

    void setRc(int value) { rc = value; }
    void setMsg(std::string value) { msg = std::move(value); }
    void setData(nlohmann::json value) { data = std::move(value); }
};
