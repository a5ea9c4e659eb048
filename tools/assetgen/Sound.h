// Sound recipes: short effects from oscillator voices and melodic loops
// from note lists, synthesised to mono 16-bit PCM and encoded to MP3 with
// the lame encoder.
#pragma once

#include <filesystem>
#include <vector>

#include "Common.h"

namespace assetgen {

// Synthesises one sound entry (see docs/ASSETS.md) at `sampleRate` Hz.
std::vector<float> renderSound(const Json& entry, int sampleRate);

// Mono 16-bit PCM WAV bytes of the samples (-1..1).
std::string wavBytes(const std::vector<float>& samples, int sampleRate);

// Parses "C4", "F#5", "Bb3" into a frequency in Hz (A4 = 440); a number is
// taken as Hz.
double noteFrequency(const Json& note);

// Renders and encodes every entry of an expanded "sounds" recipe, several
// at a time.
void writeSounds(const Json& recipe, const Options& opt, std::vector<std::filesystem::path>& written);

}  // namespace assetgen
