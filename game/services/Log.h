#pragma once
// The on-screen debug console: a text widget that shows every line written to it. Nothing in the
// game writes to it; a developer drops it into a scene to read lines on a phone.
//
// This is `::Log`, beside the engine's diagnostic log `engine::Log`: code inside namespace engine
// (or with `using namespace engine`) that includes this header must spell the engine's one in full.

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

class Log : public engine::Behaviour {
public:
    static Log* Instance;

    engine::Text* text = nullptr;  // set in the scene; the console shows nothing without it
    std::string sb;                // every line so far, each after a line feed

    // Appends a line feed and `str` and shows the whole buffer; does nothing without an Instance.
    static void BugLog(const std::string& str);

    void Awake() override;
    void OnDestroy() override;
};
