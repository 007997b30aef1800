#pragma once
// The game's sounds, synthesised rather than recorded: mono float clips at 44100 Hz, registered as
// resources under "Audio/<name>" and made on their first load.
//
//   Audio/engine         the engine loop, ~1 s, seamless; pitch it up for revs
//   Audio/BGM0           the music loop, ~8 s, seamless
//   Audio/click          a button click
//   Audio/Collsion       a crash: noise burst over a low thump
//   Audio/medium_horn_0  a traffic car's horn, ~0.5 s
//   Audio/medium_horn_1  another traffic car's horn, lower, ~0.5 s
//   Audio/ZQ             a metal scrape, ~0.4 s
//   Audio/Car_Horn2      the player's horn
//   Audio/dq             the boost whoosh, ~1 s
//   Audio/CC             the near-miss whoosh, ~0.5 s
//   Audio/siren          a police siren wail loop, ~2 s, seamless
//
// Contract: the same samples on every run and platform (noise from a private generator); peaks
// below 0.9; one-shots fade in and out, and loops join without a step, so nothing clicks.

namespace content {

// Registers every sound above with engine::Resources (a second call re-registers them). Where
// nothing is heard (no sound device), `heard = false` makes each clip silence of its full length:
// sounds still last and end as they would, without the synthesis that was a sixth of a headless race.
void RegisterSounds(bool heard = true);

}  // namespace content
