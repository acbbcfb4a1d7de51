/*
 * Builds a complete WAV image in memory from little-endian helpers and writes it to disk in one
 * go. Arguments and total size are checked before the file is opened, so rejected input leaves an
 * existing file untouched.
 */
#include "tests/support/common/WavWriter.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace ztest
{
namespace
{
void put16 (std::vector<char>& out, std::uint16_t v)
{
    out.push_back ((char) (v & 0xff));
    out.push_back ((char) (v >> 8));
}

void put32 (std::vector<char>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back ((char) ((v >> (8 * i)) & 0xff));
}

void putTag (std::vector<char>& out, const char* tag)
{
    out.insert (out.end(), tag, tag + 4);
}
} // namespace

bool WavWriter::writeFloat (const std::string& path, const std::vector<std::vector<float>>& channels, int sampleRate)
{
    if (channels.empty() || channels.size() > 64 || sampleRate <= 0)
        return false;

    size_t frames = channels[0].size();
    // Cutting to the shortest channel keeps c[i] in range in the interleaving loop below.
    for (const auto& c : channels)
        frames = std::min (frames, c.size());

    const auto numChannels = (std::uint32_t) channels.size();
    const std::uint64_t dataBytes = (std::uint64_t) frames * numChannels * 4u;
    // The product is formed in 64 bits so it cannot wrap before this test; the margin below 2^32
    // leaves room for the 48 header bytes added to the RIFF size.
    if (dataBytes > 0xffffff00u)
        return false;

    // RIFF header, "fmt " chunk of WAVE_FORMAT_IEEE_FLOAT (3), the "fact"
    // chunk that non-PCM formats carry, then the sample data.
    std::vector<char> out;
    out.reserve (64 + (size_t) dataBytes);
    putTag (out, "RIFF");
    // Counts everything after this field: 100 stereo frames are 800 data bytes, so 848 here and
    // 856 for the file.
    put32 (out, (std::uint32_t) (4 + 8 + 16 + 8 + 4 + 8 + dataBytes));
    putTag (out, "WAVE");
    putTag (out, "fmt ");
    put32 (out, 16);
    put16 (out, 3);
    put16 (out, (std::uint16_t) numChannels);
    put32 (out, (std::uint32_t) sampleRate);
    put32 (out, (std::uint32_t) sampleRate * numChannels * 4u);
    put16 (out, (std::uint16_t) (numChannels * 4u));
    put16 (out, 32);
    putTag (out, "fact");
    put32 (out, 4);
    put32 (out, (std::uint32_t) frames);
    putTag (out, "data");
    put32 (out, (std::uint32_t) dataBytes);

    for (size_t i = 0; i < frames; ++i)
    {
        for (const auto& c : channels)
        {
            std::uint32_t bits;
            std::memcpy (&bits, &c[i], 4);
            put32 (out, bits);
        }
    }

    std::ofstream file (path, std::ios::binary | std::ios::trunc);
    file.write (out.data(), (std::streamsize) out.size());
    file.close();
    // Checked after close(), since a failed final flush shows only then.
    return file.good();
}
} // namespace ztest
