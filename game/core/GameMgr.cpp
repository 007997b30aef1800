#include "game/core/GameMgr.h"

GameMgr* GameMgr::Instance = nullptr;

GameMgr::GameMgr() { Instance = this; }

GameMgr::~GameMgr() {
    if (Instance == this) Instance = nullptr;
}
