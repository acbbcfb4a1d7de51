// A strict host's sequence driven from a host thread while the message
// thread runs, as a plug-in hosted in process sees it (its own message thread
// beside the host's): open, process at several rates and block sizes, save
// and restore the state, change the bus layout (every bus on, all but the main
// buses off, the default back), then for every parameter five times set a
// random normalised value and read its value, its text, the text of that value
// and the value of that text; close. The sanitizer builds run it too.
#include "tests/stress/StressProducts.h"
#include <atomic>
#include <thread>

using namespace zstress;

namespace
{
constexpr int kRounds = 25;
constexpr int kSetsPerParameter = 5;

template <typename P>
struct HostStorm : ProductFixture<P>
{
};

TYPED_TEST_SUITE (HostStorm, AllProducts::Gtest, ProductName);

/** One round of the sequence on a fresh processor; an empty text on success,
    else what went wrong. */
template <typename P>
std::string hostSequence (std::mt19937_64& rng)
{
    auto proc = std::make_unique<typename P::Proc>();
    const auto input = noise (4096, 0.5f, 3);
    const auto original = proc->getBusesLayout();

    for (const auto& [rate, block] : { std::pair { 44100.0, 64 }, { 48000.0, 512 }, { 96000.0, 4096 }, { 48000.0, 33 } })
    {
        proc->releaseResources();
        proc->setRateAndBufferSizeDetails (rate, block);
        proc->prepareToPlay (rate, block);
        if (! checkBound (render (*proc, input, fixedBlocks (block)), kGuardBound).ok())
            return "output out of bounds at " + std::to_string (rate) + " Hz, block " + std::to_string (block);
    }

    juce::MemoryBlock state;
    proc->getStateInformation (state);
    proc->setStateInformation (state.getData(), (int) state.getSize());

    proc->releaseResources();
    proc->enableAllBuses();
    proc->disableNonMainBuses();
    proc->setBusesLayout (original);
    proc->prepareToPlay (48000.0, 256);

    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (auto* param : proc->getParameters())
    {
        for (int k = 0; k < kSetsPerParameter; ++k)
        {
            param->setValueNotifyingHost (unit (rng));
            const float v = param->getValue();
            (void) param->getCurrentValueAsText();
            const float back = param->getValueForText (param->getText (v, 64));
            if (! (v >= 0.0f && v <= 1.0f && back >= 0.0f && back <= 1.0f))
                return (param->getName (64) + " reads " + juce::String (v) + ", its text " + juce::String (back)).toStdString();
        }
    }
    if (! checkBound (render (*proc, input, fixedBlocks (256)), kGuardBound).ok())
        return "output out of bounds after the parameter storm";
    return {};
}
} // namespace

TYPED_TEST (HostStorm, SequenceOnAHostThreadWhileTheMessageThreadRuns)
{
    using P = TypeParam;
    std::mt19937_64 rng (testSeed (2731));
    std::atomic<bool> done { false };
    std::string failure;
    std::thread host ([&]
    {
        for (int round = 0; round < kRounds * scale() && failure.empty(); ++round)
        {
            failure = hostSequence<P> (rng);
            if (! failure.empty())
                failure = "round " + std::to_string (round) + ": " + failure;
        }
        done.store (true);
    });

    // Timers and posted notifications of the processors run here meanwhile.
    while (! done.load())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    host.join();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (failure, "");
}
