#!/usr/bin/env bash
# Sanitizer runs of the tests, each in a build folder of its own (JUCE and the
# tests compile again there; the plug-in bundles, benchmarks and the fuzzer,
# which has its own sanitizers, are left out):
#   address  AddressSanitizer + UndefinedBehaviorSanitizer over every test
#            program, every test except the soak and Ardour's runs of
#            third-party plug-ins (build-asan)
#   thread   ThreadSanitizer over the tests that drive a processor from
#            several threads (build-tsan)
# Usage: scripts/sanitize.sh [address|thread|all]   (default: all)
# .ci/run calls it after scripts/test.sh. Extra ctest arguments can follow the
# mode, e.g. scripts/sanitize.sh address -L stress.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

MODE="${1:-all}"
[ $# -gt 0 ] && shift
JOBS="${JOBS:-$(nproc)}"
ASAN_DIR="${ASAN_BUILD_DIR:-build-asan}"
TSAN_DIR="${TSAN_BUILD_DIR:-build-tsan}"
# Tests that run a processor, a preset manager or an editor from more than
# one thread (all preset-manager tests: some of their cases use a host thread).
THREAD_TESTS='Thread|WhileAudioRuns|Posted|Concurrent|^Presets[.]'

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"

configure() {
    local dir="$1" sanitizer="$2"
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g1 \
            -DZ_SANITIZE="$sanitizer" -DZ_BUILD_PLUGINS=OFF -DZ_BUILD_BENCH=OFF -DZ_BUILD_FUZZ=OFF
    fi
}

run_ctest() {
    # The editor tests need a display; a virtual one will do.
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest "$@"
    else
        ctest "$@"
    fi
}

stamp() { date +%s; }

if [ "$MODE" = address ] || [ "$MODE" = all ]; then
    t0=$(stamp)
    configure "$ASAN_DIR" address
    cmake --build "$ASAN_DIR" -j "$JOBS"
    t1=$(stamp)
    # Ardour's runs host third-party plug-ins (this build makes no bundles of
    # ours), whose own leaks are no finding of ours.
    run_ctest --test-dir "$ASAN_DIR" --output-on-failure -j "$JOBS" -LE soak -E '^ardour_' "$@"
    t2=$(stamp)
    echo "address+undefined: build $((t1 - t0)) s, tests $((t2 - t1)) s"
fi

if [ "$MODE" = thread ] || [ "$MODE" = all ]; then
    t0=$(stamp)
    configure "$TSAN_DIR" thread
    cmake --build "$TSAN_DIR" -j "$JOBS" --target stress_tests host_tests rosta_tests bundle_tests
    t1=$(stamp)
    run_ctest --test-dir "$TSAN_DIR" --output-on-failure -j "$JOBS" -LE soak -R "$THREAD_TESTS" "$@"
    t2=$(stamp)
    echo "thread: build $((t1 - t0)) s, tests $((t2 - t1)) s"
fi
