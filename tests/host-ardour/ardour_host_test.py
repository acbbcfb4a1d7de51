#!/usr/bin/env python3
"""Runs one plug-in in Ardour 7, headless, and checks what Ardour renders.

One run (a row of tests/bundles/plugins.json, one format):

1. session.lua "make" (ardour7-lua, Dummy backend) creates a session at the
   session tempo with the stereo track "In" (and, for a sidechain run, the
   track "Key" that feeds only the plug-in's sidechain), records regions onto
   them, inserts the plug-in, selects the program by its label, applies the
   run's parameter changes and saves the session.
2. The recorded sources are overwritten with generated signals: silence, a
   few seconds of programme material, silence.
3. ardour7-export loads the saved session from disk and bounces the master
   bus to a float WAV file.
4. bundle_render hosts the same bundle through JUCE, selects the same program
   by name, applies the same changes and renders the same input (and key)
   with a play head at the session tempo: the reference.
5. The bounce must equal the reference moved back by the latency the plug-in
   reports (Ardour compensates it), within the run's tolerance, and must be
   measurably different from the reference of another program (so a program
   that never arrived cannot pass). A run with "nullTolerance" (a transparent
   program, played "signal": "pink" noise) must also give back the input
   itself within that tolerance.
6. session.lua "check" reloads the session and reports what came back: the
   selected preset, every parameter Ardour can see, the tempo. They must equal
   what was saved. Since the bounce of step 3 was made from the reloaded
   session, step 5 already shows that the plug-in's state came back whole.

Exit code 0 on success, 1 on failure, 77 (skipped) when Ardour is missing.

Ardour peculiarities handled here:
- HOME and the XDG folders point into a temporary folder, so no user
  configuration, plug-in cache or preset is read or left behind.
- Ardour 7.3 has no headless import, so regions are recorded (see session.lua).
- ardour7-export aborts now and then in its teardown ("double free or
  corruption"), sometimes before printing "Done" although the file is
  complete; the export is repeated until it exits cleanly.
- Under heavy parallel load ardour7-export (7.3) now and then deadlocks
  before the bounce starts: its main thread waits in
  Session::start_audio_export for the butler, which waits in
  Session::butler_transport_work, while the plug-in's threads (the
  framework's message and timer threads) sit idle. Any Ardour tool still
  running after its time (LUA_TIMEOUT, EXPORT_TIMEOUT) is taken as hung: the
  stacks of its threads are printed, it is killed and the run starts once
  more with a fresh session. CTest runs only a few Ardour runs at once.
- ardour7-lua crashed once in a few hundred runs while it made a session
  (SIGSEGV). A crashed tool leaves a core file in its work folder; gdb reads
  the stacks from it: a crash in a thread that ran our code fails the run
  at once, with its stacks; any other crash (or one without a core file to
  tell) is treated like a hang and the run starts once more.
- A bounce starts with a fade-in of about 3000 samples whenever a track holds
  a plug-in, and runs 2048 samples longer than the session range: the input
  starts with PAD samples of silence and only the session range after PAD is
  compared.
- Ardour gives a plug-in the timeline position at which its output is heard,
  so the input it processes runs `latency` samples ahead of the position it is
  told; and the sidechain key reaches it `latency` samples later than the main
  input recorded at the same time. The reference is rendered that way.
- Ardour's musical position (ticks of a beat) and JUCE's exact one differ by a
  few samples at beat boundaries, so tempo-synced stages match only within a
  looser tolerance (rows set "tolerance" and "rmsToleranceDb").
- VST3 plug-ins are only known to Ardour after its scanner has written them
  into the cache: the bundle is copied into ~/.vst3 of the temporary HOME and
  ardour-vst3-scanner is run on it before the session is made.
"""

import argparse
import json
import math
import os
import random
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wavfile  # noqa: E402

SKIP = 77
PAD = 8192            # default silence before the programme (covers the fade-in)
TAIL_SECONDS = 0.5    # silence after it (release tails, latency)
CONTENT_SECONDS = 2.5
BLOCK = 1024
LUA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "session.lua")
VST3_SCANNER = "/usr/lib/ardour7/ardour-vst3-scanner"
# A run of Ardour's tools takes seconds alone (a session of a few seconds is made
# in real time). Under full load an export still takes about a minute, while
# ardour7-lua, which parses every LV2 bundle on the machine first, can take
# several; one still running after these many is hung.
LUA_TIMEOUT = 300
EXPORT_TIMEOUT = 120
RENDER_TIMEOUT = 240


class Failure(Exception):
    pass


class Hang(Failure):
    """A tool that did not exit in its time; the message names the threads
    it was stuck in (see thread_summary). The run may start again."""


class HostCrash(Hang):
    """A tool killed by a signal in a thread that ran none of our code (or
    where no core file could tell); the run may start again like a hang."""


def log(text):
    print(text, flush=True)


# ---------------------------------------------------------------- signals

def programme(n, rate, seed, pad):
    """Stereo test material after pad samples of silence: three partials per
    side under a slow burst envelope (so dynamics stages move), a low thump
    and a little noise."""
    rnd = random.Random(seed)
    left = [0.0] * n
    right = [0.0] * n
    start = pad
    stop = n - int(TAIL_SECONDS * rate)
    for i in range(start, stop):
        t = (i - start) / rate
        env = 0.35 + 0.65 * (0.5 - 0.5 * math.cos(2.0 * math.pi * 1.5 * t))
        fade = min(1.0, (i - start) / 256.0, (stop - i) / 256.0)
        thump = math.exp(-12.0 * (t % 0.5)) * math.sin(2.0 * math.pi * 55.0 * t)
        a = (0.22 * math.sin(2.0 * math.pi * 110.0 * t)
             + 0.12 * math.sin(2.0 * math.pi * 443.0 * t + 0.3)
             + 0.05 * math.sin(2.0 * math.pi * 2750.0 * t))
        b = (0.20 * math.sin(2.0 * math.pi * 165.0 * t + 1.1)
             + 0.12 * math.sin(2.0 * math.pi * 587.0 * t)
             + 0.05 * math.sin(2.0 * math.pi * 3900.0 * t + 0.5))
        left[i] = fade * (env * a + 0.25 * thump + 0.01 * rnd.uniform(-1.0, 1.0))
        right[i] = fade * (env * b + 0.25 * thump + 0.01 * rnd.uniform(-1.0, 1.0))
    return [left, right]


def pink_noise(n, rate, seed, pad, peak_db=-12.0):
    """Dual-mono pink noise (white noise through Paul Kellet's economy
    filter) after pad samples of silence, peaking at peak_db dBFS and faded in
    and out over 256 samples; for runs that must null against their input."""
    rnd = random.Random(seed)
    x = [0.0] * n
    stop = n - int(TAIL_SECONDS * rate)
    b0 = b1 = b2 = 0.0
    for i in range(pad, stop):
        white = rnd.uniform(-1.0, 1.0)
        b0 = 0.99765 * b0 + white * 0.0990460
        b1 = 0.96300 * b1 + white * 0.2965164
        b2 = 0.57000 * b2 + white * 1.0526913
        fade = min(1.0, (i - pad) / 256.0, (stop - i) / 256.0)
        x[i] = fade * (b0 + b1 + b2 + white * 0.1848)
    scale = 10.0 ** (peak_db / 20.0) / max(max(abs(v) for v in x), 1e-30)
    x = [v * scale for v in x]
    return [x, list(x)]


def key_signal(n, rate, bpm, pad):
    """Kick-like bursts on every beat after pad, the same on both channels."""
    key = [0.0] * n
    beat = 60.0 / bpm
    stop = n - int(TAIL_SECONDS * rate)
    for i in range(pad, stop):
        t = (i - pad) / rate
        tb = t % beat
        if tb < 0.15:
            key[i] = 0.8 * math.exp(-25.0 * tb) * math.sin(2.0 * math.pi * (50.0 + 80.0 * math.exp(-40.0 * tb)) * tb)
    return [key, list(key)]


# ---------------------------------------------------------------- processes

def ardour_env(home, lv2_path):
    env = dict(os.environ)
    for k in list(env):
        if k.startswith("XDG_") or k.startswith("ARDOUR"):
            del env[k]
    env["HOME"] = home
    env["XDG_CONFIG_HOME"] = os.path.join(home, ".config")
    env["XDG_CACHE_HOME"] = os.path.join(home, ".cache")
    env["XDG_DATA_HOME"] = os.path.join(home, ".local", "share")
    env["LV2_PATH"] = lv2_path
    return env


# Our bundles' file names and the namespaces of our code and the framework
# (Ardour uses neither).
OUR_MARKS = ("Z-ORBEL", "Z-BRASK", "Z-DUNVEL", "Z-ROSTA", "juce::", "ZProcessor", "zbrask::", "zorbel::",
             "zdunvel::", "zrosta::", "zdsp::", "zui::")


def parse_stacks(text):
    """gdb's backtraces as [thread, frames] pairs, innermost frame first, each
    frame marked "OURS " where it lies in one of our plug-ins or the
    framework. Frames before the first "Thread" heading (a plain `bt` of a
    core) belong to the thread that crashed."""
    threads = []
    for line in text.splitlines():
        if line.startswith("Thread "):
            threads.append([line.split("(")[0].strip(), []])
        elif line.startswith("#"):
            if not threads:
                threads.append(["crashed thread", []])
            m = re.match(r"#\d+\s+(?:0x[0-9a-f]+ in +)?(\S.*?)? \(", line)
            fn = m.group(1) if m and m.group(1) else "??"
            if fn == "??":
                lib = re.search(r" (?:from|at) (\S+\.so[.\d]*)", line)
                fn = "?? in " + os.path.basename(lib.group(1)) if lib else fn
            # The C library's waits and thread entry say nothing about who waits.
            if fn.startswith("_") or fn in ("syscall", "start_thread", "clone3", "clone"):
                continue
            ours = any(k in line for k in OUR_MARKS)
            threads[-1][1].append(("OURS " if ours else "") + fn)
    return threads


def describe_stacks(threads):
    lines = ["%s: %s" % (name, " < ".join(frames[:4])) for name, frames in threads]
    ours = sum(1 for _, frames in threads if any(f.startswith("OURS") for f in frames))
    return "%d threads, %d with a frame of ours:\n  %s" % (len(threads), ours, "\n  ".join(lines))


def gdb(args, path):
    """Runs gdb in batch mode with its output in path; returns the output, or
    None when gdb is missing or does not answer."""
    if shutil.which("gdb") is None:
        return None
    try:
        with open(path, "w") as out:
            subprocess.run(["gdb", "-batch", "-nx", "-iex", "set debuginfod enabled off"] + args,
                           stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, timeout=120)
    except subprocess.TimeoutExpired:
        return None
    with open(path, errors="replace") as f:
        return f.read()


def thread_summary(pid, path):
    """Writes every thread's stack of the running process pid into path (gdb)
    and returns one line per thread: its innermost functions, marked "OURS"
    where a frame lies in one of our plug-ins or the framework."""
    text = gdb(["-p", str(pid), "-ex", "thread apply all bt"], path)
    if text is None:
        return "(gdb missing or not answering: no stacks)"
    return describe_stacks(parse_stacks(text))


def crash_summary(core, path):
    """For a tool killed by a signal, the stacks in the core file it left:
    (True, text) when the thread that crashed has a frame of ours, (False,
    text) when not, (None, reason) when there is no core or no gdb. The core
    is deleted (it is large)."""
    if not os.path.exists(core):
        return None, "no core file (core_pattern %s)" % open("/proc/sys/kernel/core_pattern").read().strip()
    try:
        head = gdb(["-c", core], path) or ""
        m = re.search(r"Core was generated by `(\S+)", head)
        exe = m.group(1) if m else None
        args = ([exe] if exe and os.path.exists(exe) else []) + ["-c", core, "-ex", "bt", "-ex", "thread apply all bt"]
        text = gdb(args, path)
    finally:
        os.remove(core)
    if text is None:
        return None, "gdb missing or not answering"
    threads = parse_stacks(text)
    crashed = threads[0][1] if threads and threads[0][0] == "crashed thread" else []
    return any(f.startswith("OURS") for f in crashed), "%s; %s" % (
        " < ".join(crashed[:6]) or "crashed thread unknown", describe_stacks(threads[1:]))


def allow_core_files():
    """In the child before exec: lets a crash leave a core file, so that a
    crash can be told apart as ours or Ardour's own."""
    try:
        _, hard = resource.getrlimit(resource.RLIMIT_CORE)
        resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))
    except (ValueError, OSError):
        pass


def run(cmd, env, timeout, logfile):
    """Runs cmd in the folder of logfile with its output in logfile; returns
    the exit code and the output without lilv's "Reloading plugin" chatter.
    A process still running after timeout seconds is taken as hung: its
    threads' stacks are read (logfile + ".stacks"), it is killed and Hang is
    raised. A process killed by a signal leaves its stacks in logfile +
    ".crash" (see crash_summary, read by crashed())."""
    started = time.monotonic()
    folder = os.path.dirname(logfile)
    core = os.path.join(folder, "core")
    if os.path.exists(core):
        os.remove(core)
    if os.path.exists(logfile + ".crash"):
        os.remove(logfile + ".crash")
    with open(logfile, "w") as out:
        p = subprocess.Popen(cmd, env=env, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                             cwd=folder, preexec_fn=allow_core_files)
        try:
            p.wait(timeout=timeout)
            log("%s: exit %d after %.1f s" % (" ".join(os.path.basename(c) for c in cmd[:2]), p.returncode,
                                              time.monotonic() - started))
        except subprocess.TimeoutExpired:
            where = thread_summary(p.pid, logfile + ".stacks")
            p.kill()
            p.wait()
            raise Hang("%s hung (still running after %d s); %s" % (os.path.basename(cmd[0]), timeout, where))
    if p.returncode < 0:
        ours, where = crash_summary(core, logfile + ".stacks")
        with open(logfile + ".crash", "w") as f:
            f.write("%s\n%s\n" % ({True: "ours", False: "not ours", None: "unknown"}[ours], where))
    with open(logfile, errors="replace") as f:
        lines = [line for line in f.read().splitlines() if "Reloading plugin" not in line]
    return p.returncode, "\n".join(lines)


def crashed(tool, rc, logfile):
    """After a tool was killed by signal -rc: a Failure when the thread that
    crashed ran our code, else a HostCrash (the run may start again)."""
    with open(logfile + ".crash") as f:
        verdict, where = f.read().split("\n", 1)
    text = "%s was killed by signal %d (%s): %s" % (tool, -rc, verdict, where.strip())
    return Failure(text) if verdict == "ours" else HostCrash(text)


def lua(mode, cfg, env, work):
    path = os.path.join(work, "%s.cfg" % mode)
    with open(path, "w") as f:
        for k, v in cfg.items():
            f.write("%s=%s\n" % (k, v))
    logfile = os.path.join(work, "lua-%s.log" % mode)
    rc, text = run(["ardour7-lua", LUA, mode, path], env, LUA_TIMEOUT, logfile)
    if rc < 0:
        raise crashed("ardour7-lua %s" % mode, rc, logfile)
    report = {"param": {}, "source": {}, "region": {}, "input_pin": {}}
    for line in text.splitlines():
        if not line.startswith("ZHOST "):
            continue
        parts = line[6:].split(" ")
        key = parts[0]
        if key == "error":
            raise Failure("ardour7-lua %s: %s" % (mode, " ".join(parts[1:])))
        if key == "param":
            report["param"][int(parts[1])] = (float(parts[2]), " ".join(parts[3:]))
        elif key == "source":
            report["source"][(parts[1], int(parts[2]))] = " ".join(parts[3:])
        elif key == "region":
            report["region"][parts[1]] = tuple(int(v) for v in parts[2:5])
        elif key == "input_pin":
            report["input_pin"][int(parts[1])] = int(parts[2])
        else:
            report[key] = " ".join(parts[1:])
    if "done" not in report:
        raise Failure("ardour7-lua %s did not finish (exit %d); log: %s\n%s"
                      % (mode, rc, os.path.join(work, "lua-%s.log" % mode), text[-3000:]))
    return report


def export(env, sess_dir, name, out, work, frames):
    last = ""
    for attempt in range(1, 9):
        if os.path.exists(out):
            os.remove(out)
        logfile = os.path.join(work, "export-%d.log" % attempt)
        rc, text = run(["ardour7-export", "-b", "float", "-o", out, sess_dir, name], env, EXPORT_TIMEOUT, logfile)
        if rc < 0:
            # Its teardown aborts now and then (see above): say where, and try again.
            log(str(crashed("ardour7-export", rc, logfile)))
        if rc == 0 and "Done" in text and os.path.exists(out) and wavfile.frame_count(out) >= frames:
            return
        last = "exit %d\n%s" % (rc, text[-2000:])
        log("ardour7-export attempt %d failed (%s), again" % (attempt, last.splitlines()[0]))
    raise Failure("ardour7-export failed: " + last)


def render(renderer, fmt, plugin, lv2_folder, rate, inp, key, out, program, tempo, tweaks,
           sidechain_bus, position, env):
    cmd = [renderer, "--format", fmt, "--plugin", plugin, "--rate", str(rate), "--block", str(BLOCK),
           "--in", inp, "--out", out, "--tempo", str(tempo), "--position", str(position)]
    if lv2_folder:
        cmd += ["--lv2-folder", lv2_folder]
    if program:
        cmd += ["--program", program]
    if key:
        cmd += ["--sidechain", key]
    if sidechain_bus:
        cmd += ["--sidechain-bus", sidechain_bus]
    for t in tweaks:
        cmd += ["--param", "%s=%s" % (t["param"], t["juce"])]
    rc, text = run(cmd, env, RENDER_TIMEOUT, out + ".log")
    if rc != 0:
        raise Failure("bundle_render failed (%d): %s" % (rc, text[-2000:]))
    info = {}
    for line in text.splitlines():
        parts = line.split(" ")
        if len(parts) == 2 and parts[1].lstrip("-").isdigit():
            info[parts[0]] = int(parts[1])
    return info


# ---------------------------------------------------------------- comparison

def difference(a, b, lag, start, stop):
    """Largest and RMS difference of a[n] and b[n + lag] over n in start..stop
    for both channels."""
    peak = 0.0
    where = start
    acc = 0.0
    count = 0
    for c in range(2):
        x = a[c]
        y = b[c]
        for n in range(start, stop):
            m = n + lag
            yv = y[m] if 0 <= m < len(y) else 0.0
            d = abs(x[n] - yv)
            acc += d * d
            count += 1
            if d > peak:
                peak = d
                where = n
    return peak, math.sqrt(acc / max(count, 1)), where


def rms(ch, start, stop):
    acc = 0.0
    for c in ch:
        for n in range(start, stop):
            acc += c[n] * c[n]
    return math.sqrt(acc / max(1, 2 * (stop - start)))


def pump_rate(inp, out, lag, start, stop, rate):
    """The gain the plug-in applies, as output over input level per 10 ms
    frame in dB, and the strongest modulation frequency of that gain between
    0.5 and 8 Hz. Returns (frequency, depth in dB between its 10th and 90th
    percentiles)."""
    hop = int(0.01 * rate)
    gains = []
    for s in range(start + lag, stop - hop, hop):
        e_out = sum(out[c][i] ** 2 for c in range(2) for i in range(s, s + hop))
        e_in = sum(inp[c][i - lag] ** 2 for c in range(2) for i in range(s, s + hop))
        if e_in > 1e-12:
            gains.append(10.0 * math.log10(max(e_out, 1e-30) / e_in))
    if len(gains) < 100:
        raise Failure("too little signal to measure the gain envelope")
    mean = sum(gains) / len(gains)
    g = [x - mean for x in gains]
    frame_rate = rate / hop
    best_f, best_p = 0.0, -1.0
    f = 0.5
    while f <= 8.0:
        w = 2.0 * math.pi * f / frame_rate
        re = sum(x * math.cos(w * k) for k, x in enumerate(g))
        im = sum(x * math.sin(w * k) for k, x in enumerate(g))
        if re * re + im * im > best_p:
            best_f, best_p = f, re * re + im * im
        f += 0.05
    ordered = sorted(gains)
    depth = ordered[int(0.9 * len(ordered))] - ordered[int(0.1 * len(ordered))]
    return best_f, depth


def best_lag(a, b, expected, start, stop, span):
    """The lag (around the expected one) at which a matches b best; for
    failure messages only."""
    best = None
    step_stop = min(stop, start + 8192)
    for lag in range(expected - span, expected + span + 1):
        _, r, _ = difference(a, b, lag, start, step_stop)
        if best is None or r < best[1]:
            best = (lag, r)
    return best[0]


# ---------------------------------------------------------------- main

def resolve(table, name, fmt, build_dir):
    for row in table.get("plugins", []):
        if row["target"] == name:
            base = os.path.join(build_dir, row["artefacts"])
            lv2_folder = os.path.join(base, "LV2")
            if fmt == "LV2":
                return row, "LV2", row["lv2uri"], lv2_folder, None
            return row, "VST3", row["product"], None, os.path.join(base, "VST3", row["product"] + ".vst3")
    for row in table.get("ardourSelfTest", []):
        if row["name"] == name:
            return row, "LV2", row["lv2uri"], row["lv2Folder"], None
    raise Failure("no plug-in %s in the table" % name)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--table", required=True)
    ap.add_argument("--plugin", required=True, help="target (plugins) or name (ardourSelfTest)")
    ap.add_argument("--run", required=True, help="name of the run in the row's ardour list")
    ap.add_argument("--format", required=True, choices=["LV2", "VST3"])
    ap.add_argument("--build-dir", required=True)
    ap.add_argument("--renderer", required=True)
    ap.add_argument("--rate", type=int, default=48000)
    ap.add_argument("--keep", action="store_true", help="keep the temporary folder")
    args = ap.parse_args()

    if shutil.which("ardour7-lua") is None or shutil.which("ardour7-export") is None:
        log("SKIPPED: ardour7-lua / ardour7-export not installed (Debian package ardour)")
        return SKIP
    args.renderer = os.path.abspath(args.renderer)
    if not os.path.exists(args.renderer):
        log("FAILED: renderer %s not built" % args.renderer)
        return 1

    with open(args.table) as f:
        table = json.load(f)

    work = tempfile.mkdtemp(prefix="zhost-ardour-")
    ok = False
    try:
        row, fmt, ident, lv2_folder, vst3_bundle = resolve(table, args.plugin, args.format,
                                                           os.path.abspath(args.build_dir))
        runs = [r for r in row.get("ardour", []) if r["name"] == args.run]
        if not runs:
            raise Failure("no run %s for %s" % (args.run, args.plugin))
        spec = runs[0]
        tempo = spec.get("tempo", 120)
        tolerance = spec.get("tolerance", 1e-5)
        rms_tolerance = spec.get("rmsToleranceDb")
        pad = int(spec.get("padSeconds", 0) * args.rate) or PAD
        tweaks = spec.get("tweak", [])
        sidechain = bool(spec.get("sidechain", False))
        rate = args.rate

        home = os.path.join(work, "home")
        os.makedirs(home)
        lv2_path = ":".join(p for p in [lv2_folder, "/usr/lib/lv2"] if p)
        env = ardour_env(home, lv2_path)

        plugin_id = ident
        if fmt == "VST3":
            if not os.path.isdir(vst3_bundle):
                raise Failure("VST3 bundle missing: " + vst3_bundle)
            dest = os.path.join(home, ".vst3", os.path.basename(vst3_bundle))
            shutil.copytree(vst3_bundle, dest)
            scan_env = dict(env)
            # The scanner is not wrapped like the ardour7-* tools: it needs
            # Ardour's private libraries on the library path.
            scan_env["LD_LIBRARY_PATH"] = "/usr/lib/ardour7"
            rc, text = run([VST3_SCANNER, dest], scan_env, 120, os.path.join(work, "vst3-scan.log"))
            if rc != 0:
                raise Failure("VST3 scanner failed (%d): %s" % (rc, text[-2000:]))
        elif lv2_folder and not os.path.isdir(lv2_folder):
            raise Failure("LV2 folder missing: " + lv2_folder)

        sess_dir = os.path.join(work, "session")
        name = "zhost"
        seconds = (pad / rate) + CONTENT_SECONDS + TAIL_SECONDS + 0.2
        cfg = {
            "dir": sess_dir, "name": name, "rate": rate, "block": BLOCK, "tempo": tempo,
            "seconds": "%.3f" % seconds, "plugin_type": fmt, "plugin_id": plugin_id,
            "preset": spec["program"], "sidechain": "1" if sidechain else "0",
            "sidechain_channels": spec.get("sidechainChannels", 2),
            "tweak": "|".join("%s=%s" % (t["param"], t["ardour"]) for t in tweaks),
        }

        def make_and_bounce():
            # The regions, one per track, must start at 0 and hold the whole
            # recording. Under load Ardour now and then leaves a region whose
            # start lies at its end (nothing audible): then the session is made
            # again.
            for attempt in range(1, 4):
                shutil.rmtree(sess_dir, ignore_errors=True)
                made = lua("make", cfg, env, work)
                n = wavfile.frame_count(made["source"][("In", 0)])
                regions_ok = all(made["region"].get(t) == (0, n, 0) for t in (["In", "Key"] if sidechain else ["In"]))
                if regions_ok:
                    break
                log("unexpected regions %s (sources of %d frames), session made again" % (made["region"], n))
            if not regions_ok:
                raise Failure("Ardour recorded no usable regions")
            log("Ardour: %s, latency %s, preset '%s'" % (made.get("plugin"), made.get("latency"), made.get("preset")))
            if made.get("preset") != spec["program"]:
                raise Failure("preset after loading is '%s', not '%s'" % (made.get("preset"), spec["program"]))
            if sidechain:
                log("sidechain input pins: %s" % made["input_pin"])
                if any(made["input_pin"].get(i) == 4294967295 for i in made["input_pin"]):
                    raise Failure("plug-in input pins left unconnected: %s" % made["input_pin"])
            if spec.get("signal") == "pink":
                main = pink_noise(n, rate, 7, pad)
            else:
                main = programme(n, rate, 7, pad)
            wavfile.overwrite_mono_float(made["source"][("In", 0)], main[0])
            wavfile.overwrite_mono_float(made["source"][("In", 1)], main[1])
            key = None
            if sidechain:
                key = key_signal(n, rate, tempo, pad)
                wavfile.overwrite_mono_float(made["source"][("Key", 0)], key[0])
                wavfile.overwrite_mono_float(made["source"][("Key", 1)], key[1])
            shutil.rmtree(os.path.join(sess_dir, "peaks"), ignore_errors=True)

            bounce_path = os.path.join(work, "bounce.wav")
            export(env, sess_dir, name, bounce_path, work, n)
            _, bounce = wavfile.read(bounce_path)
            return made, n, main, key, bounce

        # A hung Ardour tool, or one that crashed outside our code (see Hang
        # and HostCrash), gets one more chance with a fresh session; a second
        # time fails the run.
        for chance in (1, 2):
            try:
                made, n, main, key, bounce = make_and_bounce()
                break
            except Hang as h:
                if chance == 2:
                    raise Failure("%s, and again with a fresh session" % h)
                log("%s; the run starts again with a fresh session" % h)

        main_path = os.path.join(work, "main.wav")
        wavfile.write(main_path, rate, main)
        key_path = None
        if key:
            # Ardour feeds the sidechain without the read-ahead it gives the
            # track for the plug-in's latency: the key arrives `latency`
            # samples later than the main input it was recorded against.
            lat = int(made.get("latency", 0))
            late = [[0.0] * lat + c[:len(c) - lat] for c in key]
            key_path = os.path.join(work, "key.wav")
            wavfile.write(key_path, rate, late)
        has_sc_bus = bool(row.get("sidechain", False))
        # LV2 instances always run with every bus enabled (as Ardour and
        # JUCE's wrapper have them); a VST3 sidechain bus follows the run.
        bus = None
        if fmt == "VST3" and has_sc_bus:
            bus = "on" if sidechain else "off"
        render_plugin = vst3_bundle if fmt == "VST3" else ident
        # Ardour hands a plug-in the timeline position at which its output
        # is heard: the input it processes is `latency` samples ahead of it.
        position = -int(made.get("latency", 0))
        ref_path = os.path.join(work, "reference.wav")
        info = render(args.renderer, fmt, render_plugin, lv2_folder, rate, main_path, key_path, ref_path,
                      spec["program"], tempo, tweaks, bus, position, env)
        other_path = os.path.join(work, "other.wav")
        render(args.renderer, fmt, render_plugin, lv2_folder, rate, main_path, key_path, other_path,
               spec["otherProgram"], tempo, tweaks, bus, position, env)
        _, ref = wavfile.read(ref_path)
        _, other = wavfile.read(other_path)

        latency = info.get("latency", 0)
        if str(latency) != str(made.get("latency")):
            raise Failure("Ardour sees latency %s, JUCE hosting %d" % (made.get("latency"), latency))
        start, stop = pad, n - latency
        level = rms(ref, start, stop)
        peak, drms, where = difference(bounce, ref, latency, start, stop)
        log("bounce vs reference (lag %d): max %.3g at %d, rms %.3g, signal rms %.3g"
            % (latency, peak, where, drms, level))
        if level < 1e-4:
            raise Failure("the reference is silent")
        rel_db = 20.0 * math.log10(max(drms, 1e-30) / level)
        if peak > tolerance or (rms_tolerance is not None and rel_db > rms_tolerance):
            # Now and then (about one sidechain export in 40) Ardour's bounce
            # of a session differs from what the very same session file
            # bounces every other time. Export the same session once more: a
            # fault of the plug-in or of its saved state comes back, Ardour's
            # stray render does not.
            log("the bounce differs (max %.3g at %d); the same session is exported once more" % (peak, where))
            again_path = os.path.join(work, "bounce-again.wav")
            export(env, sess_dir, name, again_path, work, n)
            _, bounce = wavfile.read(again_path)
            peak, drms, where = difference(bounce, ref, latency, start, stop)
            log("second bounce vs reference (lag %d): max %.3g at %d, rms %.3g" % (latency, peak, where, drms))
            rel_db = 20.0 * math.log10(max(drms, 1e-30) / level)
        if peak > tolerance or (rms_tolerance is not None and rel_db > rms_tolerance):
            lag = best_lag(bounce, ref, latency, start, stop, max(64, 2 * latency))
            raise Failure("bounce differs from the reference by %.3g at sample %d, rms %.1f dB below the "
                          "signal (tolerance %g, %s dB); best alignment at lag %d"
                          % (peak, where, -rel_db, tolerance, rms_tolerance, lag))
        if "nullTolerance" in spec:
            # A transparent program: the bounce is the input itself (Ardour
            # compensates the latency), to float precision.
            in_peak, in_rms, in_where = difference(bounce, main, 0, start, stop)
            log("bounce vs input: max %.3g at %d, rms %.3g" % (in_peak, in_where, in_rms))
            if in_peak > spec["nullTolerance"]:
                raise Failure("the bounce differs from the input by %.3g at sample %d (null tolerance %g)"
                              % (in_peak, in_where, spec["nullTolerance"]))
        # What tells the renders apart must be well above the residue of the
        # match: the bounce is at least 20 dB closer to the reference.
        apart = 10.0 * max(drms, 1e-7)
        _, other_rms, _ = difference(bounce, other, latency, start, stop)
        log("bounce vs program '%s': rms %.3g" % (spec["otherProgram"], other_rms))
        if other_rms < apart:
            raise Failure("programs '%s' and '%s' render alike: the test cannot tell them apart"
                          % (spec["program"], spec["otherProgram"]))

        if "pumpHz" in spec:
            # Heard in the bounce itself: the gain the plug-in applies rises
            # and falls at the rate the session tempo gives (2 Hz for quarter
            # notes at 120 BPM).
            freq, depth = pump_rate(main, bounce, latency, start, stop, rate)
            log("gain envelope of the bounce: strongest at %.2f Hz, %.1f dB deep" % (freq, depth))
            if abs(freq - spec["pumpHz"]) > 0.1 or depth < 3.0:
                raise Failure("the bounce pumps at %.2f Hz, %.1f dB deep; expected %g Hz"
                              % (freq, depth, spec["pumpHz"]))

        if "otherTempo" in spec:
            # The session tempo must reach the plug-in: at another tempo it renders otherwise.
            tempo_path = os.path.join(work, "othertempo.wav")
            render(args.renderer, fmt, render_plugin, lv2_folder, rate, main_path, key_path, tempo_path,
                   spec["program"], spec["otherTempo"], tweaks, bus, position, env)
            _, at_other = wavfile.read(tempo_path)
            _, tempo_rms, _ = difference(bounce, at_other, latency, start, stop)
            log("bounce vs reference at %s BPM: rms %.3g" % (spec["otherTempo"], tempo_rms))
            if tempo_rms < apart:
                raise Failure("the tempo makes no difference: the test cannot tell it reached the plug-in")

        if sidechain:
            # The key must be heard: without it the plug-in renders otherwise.
            nokey_path = os.path.join(work, "nokey.wav")
            render(args.renderer, fmt, render_plugin, lv2_folder, rate, main_path, None, nokey_path,
                   spec["program"], tempo, tweaks, bus, position, env)
            _, nokey = wavfile.read(nokey_path)
            _, nokey_rms, _ = difference(bounce, nokey, latency, start, stop)
            log("bounce vs reference without key: rms %.3g" % nokey_rms)
            if nokey_rms < apart:
                raise Failure("the sidechain key makes no difference: the test cannot tell it reached the plug-in")

        check_cfg = {"dir": sess_dir, "name": name, "rate": rate, "block": BLOCK}
        try:
            back = lua("check", check_cfg, env, work)
        except Hang as h:
            log("%s; the check runs once more" % h)
            back = lua("check", check_cfg, env, work)
        if back.get("preset") != spec["program"]:
            raise Failure("after reload the preset is '%s'" % back.get("preset"))
        if abs(float(back.get("tempo", 0)) - tempo) > 1e-9:
            raise Failure("after reload the tempo is %s" % back.get("tempo"))
        if back.get("latency") != made.get("latency"):
            raise Failure("after reload the latency is %s" % back.get("latency"))
        for i, (v, label) in made["param"].items():
            got = back["param"].get(i)
            if got is None or abs(got[0] - v) > 1e-6:
                raise Failure("parameter %d '%s' was %.9g, after reload %s" % (i, label, v, got))
        log("reload: preset, tempo, latency and %d parameters came back" % len(made["param"]))
        ok = True
    except Failure as e:
        log("FAILED: %s" % e)
    except subprocess.TimeoutExpired as e:
        log("FAILED: timeout: %s" % e)
    finally:
        if args.keep:
            log("work folder kept: %s" % work)
        else:
            shutil.rmtree(work, ignore_errors=True)
            if not ok:
                log("(run again with --keep to keep the session, logs and renders)")
    if ok:
        log("PASSED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
