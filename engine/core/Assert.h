#pragma once
// Programmer errors: a broken promise between two pieces of our own code (a screen built without the
// widget it needs, an index a caller must have checked). They stop the program at once with a
// message that names the fix, in every build the scripts and CI make (RelWithDebInfo included);
// a shipping build may define CARDRIVE_NO_ASSERTS to compile them out.
//
// Bad data from outside (a damaged save, a missing resource, a server's answer) is not a programmer
// error: log it and go on.
//
//   CD_ASSERT(index < size, "CarManager.cars has no car " + std::to_string(index));
//   CD_WIRED(dropCamera, "PauseView", "set it where the pause screen is built");
//
// The message expression is evaluated only when the check fails.

#include <string>
#include <string_view>

namespace engine {

// Prints "fatal: <message> (<file>:<line>)" to stderr and aborts. Never returns.
[[noreturn]] void AssertFailed(std::string_view message, const char* file, int line);

}  // namespace engine

#ifdef CARDRIVE_NO_ASSERTS
#define CD_ASSERT(condition, message) ((void)0)
#else
#define CD_ASSERT(condition, message)                                            \
    do {                                                                         \
        if (!(condition)) ::engine::AssertFailed((message), __FILE__, __LINE__); \
    } while (0)
#endif

// A field that the scene description must fill: "<Owner>.<field> is not wired: <fix>".
#define CD_WIRED(field, owner, fix) \
    CD_ASSERT((field), std::string(owner) + "." #field " is not wired: " + (fix))
