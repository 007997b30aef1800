#pragma once
// The running application as game code sees it: asking it to end. The request is a flag on the
// engine that the program's main loop reads after each frame, so a quit asked for from a button's
// click ends the loop cleanly (objects torn down, saved data closed) instead of exiting mid-frame.
// Every write to the saved data is already on disk when it returns, so nothing waits on the quit.

namespace engine {

class Application {
public:
    // Asks the main loop to end after this frame. Safe from any callback; asking twice is asking once.
    static void Quit();
    // Whether a quit has been asked for in this process.
    static bool quitRequested();
};

}  // namespace engine
