#pragma once
// The lane a traffic car drives in, and the index into the lane table RoadSetting::roadWay.

enum class Way { One = 0, Two = 1, Three = 2, Foure = 3 };
