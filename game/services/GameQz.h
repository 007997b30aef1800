#pragma once
// One promoted game of the maker's, as the configuration's `ad` element describes it. The defaults
// are those of an `ad` element with no children.

#include <memory>
#include <string>

#include "engine/core/Picture.h"

class GameQz {
public:
    int adtype = 0;           // 0: small button in a row; 1: full-screen promotion with a close button
    std::string name;         // display name (never shown)
    std::string package;      // the promoted game's package, or a web link when it begins with "http"
    std::string img;          // URL of the picture
    std::string filename;     // name the picture is stored under (only its last component is used)
    bool bMenuShow = true;    // shown in the menu state
    bool bStoreShow = false;  // shown in the state none
    bool bPlayShow = true;    // shown while playing, paused or at game over
    bool bExitShow = false;   // shown in the exit state
    int showinterval = 180;   // seconds between two full-screen showings
    int showcount = 2;        // full-screen showings allowed for this entry
    int hasShowCount = 0;     // full-screen showings so far
    std::shared_ptr<engine::Picture> texture;  // the decoded picture; null: none
};
