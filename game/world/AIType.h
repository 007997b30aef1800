#pragma once
// A traffic car's driving style, drawn again at every placement.

enum class AIType { Vertical = 0, Chanage = 1 };
