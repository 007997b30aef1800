/*
 * Loads a map's lock flag on construction and writes each change to PrefsStore.
 */
#include "game/progress/Map.h"

#include "game/progress/PrefsStore.h"

Map::Map(int mapId) : id(mapId) {
    locked = PrefsStore::GetBool(Key(STR_MAPLOCKED, id), true);
}

void Map::Locked(bool value) {
    locked = value;
    PrefsStore::SetBool(Key(STR_MAPLOCKED, id), value);
}
