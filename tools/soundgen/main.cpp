/*
 * Writes the sounds from MakeAll into the folder given as sole argument, carrying on past failed
 * writes so one run reports them all.
 */
#include "Synth.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    // With ec passed, a filesystem error does not throw here.
    std::filesystem::create_directories(folder, ec);
    int failures = 0;
    for (const SoundGen::Sound& s : SoundGen::MakeAll()) {
        const std::string path = (folder / s.file).string();
        std::string error;
        if (!Platform::WriteWavFile(path, s.wav, error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            ++failures;
            continue;
        }
        std::printf("%-20s %5.2f s\n", s.file.c_str(), s.wav.seconds());
    }
    // Three failed writes still exit with 1; 2 means wrong usage.
    return failures == 0 ? 0 : 1;
}
