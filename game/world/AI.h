#pragma once
// Base of the traffic drivers.

#include "engine/core/Behaviour.h"

class AI : public engine::Behaviour {};
