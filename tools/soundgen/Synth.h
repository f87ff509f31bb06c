#pragma once
// The game's sound effects, synthesised: same output on every run.
#include "platform/audio/WavFile.h"

#include <string>
#include <vector>

namespace SoundGen {

inline constexpr int Rate = 22050;

struct Sound {
    std::string file;
    Platform::WavData wav;
};

std::vector<Sound> MakeAll();

} // namespace SoundGen
