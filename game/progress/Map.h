#pragma once
// One race map: its lock flag (saved) and the scoring mode last chosen for it (this run of the
// game only).

class Map {
public:
    // The scoring mode; the values are what the race code and the saved best scores index by.
    enum class Type { One = 0, Two = 1, Timer = 2, No = 3 };
    static constexpr int kTypeCount = 4;  // modes 0..3

    static constexpr const char* STR_MAPLOCKED = "STR_MAPLOCKED";  // + map id

    explicit Map(int mapId);

    int id;            // 0..2; also names the race scene "Play" + id
    int price = 5000;  // coins to unlock
    bool locked = true;
    Type type = Type::One;

    int Id() const { return id; }
    int Price() const { return price; }
    bool Locked() const { return locked; }
    void Locked(bool value);
};

static_assert(static_cast<int>(Map::Type::No) + 1 == Map::kTypeCount, "kTypeCount counts every mode");
