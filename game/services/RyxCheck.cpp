#include "game/services/RyxCheck.h"

#include "engine/core/Log.h"
#include "game/core/GameR.h"
#include "game/services/GameInterface.h"

void RyxCheck::Start() {
    // "test" is the bridge's built-in package name: still holding it means nobody set the real one.
    if (GameR::packageName == "test") engine::Log::Error("promo", kPackageNotSet);
    if (!GameInterface::gameInterface) engine::Log::Error("promo", kInterfaceNotSet);
}
