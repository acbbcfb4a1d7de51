#pragma once
#include <string>
#include <vector>

namespace ztest
{
/** Writes 32-bit float WAV files, so a reference tool reads exactly the
    samples a test fed to the code under test. */
namespace WavWriter
{
/** One or more channels of equal length (the shortest decides), written
    interleaved at `sampleRate`. Returns false when nothing usable was given
    or the file could not be written completely. */
bool writeFloat (const std::string& path, const std::vector<std::vector<float>>& channels, int sampleRate);
} // namespace WavWriter
} // namespace ztest
