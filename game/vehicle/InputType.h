#pragma once
// Where the driver's input comes from; release operations act only in Mobile.

enum class InputType { Keyboard = 0, Mobile = 1 };
