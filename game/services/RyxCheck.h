#pragma once
// Start-up diagnostics of the promotion: says, as an error line, what the build or the start scene
// forgot to set. It changes nothing; the game goes on either way.

#include "engine/core/Behaviour.h"

class RyxCheck : public engine::Behaviour {
public:
    static constexpr const char* kPackageNotSet = "Package Name Not Set";
    static constexpr const char* kInterfaceNotSet = "GameInterface Not Set";

    void Start() override;
};
