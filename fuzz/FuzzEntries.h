#pragma once
// One input for each reader of outside bytes: the same calls serve the libFuzzer programs and
// the regression test that replays the inputs once found to crash. Each must return whatever
// the bytes are; a broken promise of the reader aborts.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace Bowman::Fuzz {

// The game's content types, registered once.
void Setup();

// The saved-data file as the storage system reads it, into every kind of saved variable.
void LoadSave(std::span<const uint8_t> bytes);
// An asset file and a scene file of game content.
void LoadContent(std::span<const uint8_t> bytes);
// A --script file.
void ReadScript(std::span<const uint8_t> bytes);
// A WAV file.
void ReadWav(std::span<const uint8_t> bytes);

struct Target {
    std::string_view name;
    void (*run)(std::span<const uint8_t>);
};
inline constexpr Target Targets[] = {
    {"save", LoadSave}, {"content", LoadContent}, {"script", ReadScript}, {"wav", ReadWav}};

} // namespace Bowman::Fuzz
