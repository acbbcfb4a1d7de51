/*
 * Measures a signal by writing it as a WAV, running ffmpeg on it as a child process and parsing
 * two text outputs. The filter graph writes per-block readings to meta.txt, while the closing
 * summary with the true peak is taken from the captured log. Both land in one temporary folder,
 * which is also the child's working directory, so the arguments can use bare file names. A failing
 * step returns early with error set, and ok turns true only once both outputs have been read.
 */
#include "tests/support/common/FfmpegLoudness.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/common/WavWriter.h"
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace ztest
{
namespace
{
/** Runs program with argv in folder, its output into logName there, and
    returns its exit status (-1 when it could not be started). */
int runIn (const std::string& folder, const std::string& program,
           const std::vector<std::string>& args, const std::string& logName)
{
    // Built before the fork, so the child only makes system calls. The pointers borrow from
    // program and args, which outlive the call.
    std::vector<char*> argv;
    argv.push_back (const_cast<char*> (program.c_str()));
    for (const auto& a : args)
        argv.push_back (const_cast<char*> (a.c_str()));
    argv.push_back (nullptr);

    const std::string logPath = folder + "/" + logName;
    const pid_t pid = fork();
    if (pid < 0)
        return -1;

    if (pid == 0)
    {
        // The log is opened before chdir so that a relative folder path still resolves from the
        // parent's directory.
        const int in = open ("/dev/null", O_RDONLY);
        const int log = open (logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Setup failures in the child come back as status 126 and a failed execv as 127. _exit
        // skips the exit handlers and stdio buffers copied from the parent.
        if (in < 0 || log < 0 || chdir (folder.c_str()) != 0)
            _exit (126);
        dup2 (in, 0);
        dup2 (log, 1);
        dup2 (log, 2);
        execv (program.c_str(), argv.data());
        _exit (127);
    }

    int status = 0;
    // A signal can interrupt the wait, so EINTR retries; otherwise the child would be left
    // unreaped.
    while (waitpid (pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // A child killed by a signal has no exit status and also yields -1.
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

std::string readAll (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    std::ostringstream s;
    s << file.rdbuf();
    return s.str();
}

/** The number after `key` on the first line at or after `from` that holds
    it; fallback when there is none. */
double numberAfter (const std::string& text, size_t from, const std::string& key, double fallback)
{
    const size_t at = text.find (key, from);
    if (at == std::string::npos)
        return fallback;
    const char* begin = text.c_str() + at + key.size();
    char* end = nullptr;
    const double v = std::strtod (begin, &end);
    // strtod leaves end at begin when no number follows the key.
    return end == begin ? fallback : v;
}
} // namespace

std::string FfmpegLoudness::programPath()
{
    for (const char* candidate : { "/usr/bin/ffmpeg", "/usr/local/bin/ffmpeg" })
        if (access (candidate, X_OK) == 0)
            return candidate;
    return {};
}

FfmpegLoudness FfmpegLoudness::measure (const std::vector<std::vector<float>>& channels, int sampleRate)
{
    FfmpegLoudness result;
    const std::string program = programPath();
    if (program.empty())
    {
        result.error = "ffmpeg is not installed";
        return result;
    }

    TempFolder folder;
    if (! folder.isValid())
    {
        result.error = "no temporary folder";
        return result;
    }
    // The count is tested before writing, which also guarantees that channels[0] exists below.
    if (channels.empty() || channels.size() > 2 || ! WavWriter::writeFloat (folder.file ("signal.wav"), channels, sampleRate))
    {
        result.error = "could not write the signal";
        return result;
    }

    const long blockSize = std::max (1L, std::lround (0.1 * sampleRate));
    // p=0 turns padding off, so a trailing partial block stays short instead of being filled with
    // zeros.
    const std::string graph = "asetnsamples=n=" + std::to_string (blockSize)
                            + ":p=0,ebur128=metadata=1:peak=true,ametadata=mode=print:file=meta.txt";
    const int status = runIn (folder.path(), program,
                              { "-nostdin", "-nostats", "-hide_banner", "-i", "signal.wav",
                                "-af", graph, "-f", "null", "-" },
                              "ffmpeg.log");
    const std::string log = readAll (folder.file ("ffmpeg.log"));
    if (status != 0)
    {
        result.error = "ffmpeg failed (" + std::to_string (status) + "): " + log.substr (0, 2000);
        return result;
    }

    // Per-frame metadata: a "frame:" line, then key=value lines.
    size_t frames = channels[0].size();
    // The shortest channel sets how many blocks count as complete.
    for (const auto& c : channels)
        frames = std::min (frames, c.size());
    const size_t completeBlocks = frames / (size_t) blockSize;

    std::istringstream meta (readAll (folder.file ("meta.txt")));
    std::string line;
    while (std::getline (meta, line))
    {
        if (line.rfind ("frame:", 0) == 0)
        {
            result.blocks.emplace_back();
            continue;
        }
        // Lines ahead of the first frame have no block to fill.
        if (result.blocks.empty())
            continue;
        auto& b = result.blocks.back();
        const auto eq = line.find ('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr (0, eq);
        const double value = std::strtod (line.c_str() + eq + 1, nullptr);
        if (key == "lavfi.r128.M")
            b.momentary = value;
        else if (key == "lavfi.r128.S")
            b.shortTerm = value;
        else if (key == "lavfi.r128.I")
            b.integrated = value;
        else if (key == "lavfi.r128.LRA")
            b.range = value;
    }
    // Drops the reading of a partial last block: 10000 frames at 48 kHz make blocks of 4800, 4800
    // and 400, and only two are kept.
    if (result.blocks.size() > completeBlocks)
        result.blocks.resize (completeBlocks);
    if (result.blocks.size() < completeBlocks)
    {
        result.error = "ffmpeg reported " + std::to_string (result.blocks.size()) + " of "
                     + std::to_string (completeBlocks) + " blocks";
        return result;
    }

    // Closing summary on the log.
    const size_t summary = log.rfind ("Summary:");
    if (summary == std::string::npos)
    {
        result.error = "no summary in the ffmpeg output";
        return result;
    }
    // Each value is searched for from its own heading, since short keys such as "I:" could match
    // elsewhere in the log. The search is case-sensitive, so "Peak:" skips the heading "True
    // peak:".
    const size_t integratedAt = log.find ("Integrated loudness:", summary);
    const size_t rangeAt = log.find ("Loudness range:", summary);
    const size_t peakAt = log.find ("True peak:", summary);
    if (integratedAt == std::string::npos || rangeAt == std::string::npos || peakAt == std::string::npos)
    {
        result.error = "incomplete summary in the ffmpeg output";
        return result;
    }
    result.summaryIntegrated = numberAfter (log, integratedAt, "I:", -70.0);
    result.summaryRange = numberAfter (log, rangeAt, "LRA:", 0.0);
    result.truePeakDb = numberAfter (log, peakAt, "Peak:", -200.0);
    // Digital silence reads as "-inf", which strtod accepts, so it is replaced by the finite
    // floor.
    if (! std::isfinite (result.truePeakDb))
        result.truePeakDb = -200.0;

    result.ok = true;
    return result;
}
} // namespace ztest
