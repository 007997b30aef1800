/*
 * Collects lines in the current console's buffer and mirrors them to its text widget.
 */
#include "game/services/Log.h"

#include "engine/core/StaticReset.h"
#include "engine/ui/Text.h"

Log* Log::Instance = nullptr;
static engine::StaticReset resetConsole([] { Log::Instance = nullptr; });

void Log::Awake() {
    Instance = this;
    sb.clear();
}

void Log::OnDestroy() {
    // A newer console may have taken over in Awake; its pointer must survive.
    if (Instance == this) Instance = nullptr;
}

void Log::BugLog(const std::string& str) {
    Log* console = Instance;
    if (!console) return;
    console->sb += '\n';
    console->sb += str;
    if (console->text) console->text->text = console->sb;
}
