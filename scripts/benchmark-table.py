#!/usr/bin/env python3
"""Prints the performance table from a folder of benchmark results.

    benchmark-table.py RESULTS_DIR

RESULTS_DIR holds bench_<name>.json (Google Benchmark's JSON output),
bench_engine_idle.txt, bench_engine_throughput.txt and bench_movie_playback.txt, as scripts/run-benchmarks.sh writes them. Every
benchmark that reports a ratio gets a row; those with a goal say whether the
figure meets it.
"""
import json
import re
import sys
from pathlib import Path

# (program, benchmark name or prefix) -> (reference, counter, goal text, test on the value)
GOALS = {
    ("bench_graphics_decode", "BM_Decode"): ("libpng, same picture", "speedup", ">= 8 x faster (issue 17)", lambda v: v >= 8),
    ("bench_graphics_compose", "BM_CrossFadeFrameVsPixman"): ("pixman cross-fade", "ratio", "<= 0.6 (issue 17)", lambda v: v <= 0.6),
    ("bench_graphics_compose", "BM_OpaquePictureVsMemcpy"): ("memcpy of the frame", "ratio", "<= 1.1", lambda v: v <= 1.1),
    ("bench_graphics_compose", "BM_SpriteAlphaVsPixmanOver"): ("pixman OVER", "ratio", "<= 1.0", lambda v: v <= 1.0),
    ("bench_graphics_compose", "BM_RandomAlphaVsPixmanOver"): ("pixman OVER", "ratio", "<= 1.0", lambda v: v <= 1.0),
    ("bench_sound_mix", "BM_MixTwentyChannels"): ("one 10 ms callback period, one core", "period_percent", "< 3 %", lambda v: v < 3),
    ("bench_layer_effects", "BM_EveryEffectAllocationsPerFrame"): ("-", "allocations_per_frame", "0 a frame", lambda v: v == 0),
    ("bench_layer_effects", "BM_AffineCardVsPlainAlphaDraw"): ("plain alpha draw, same picture", "ratio", "<= 3 (issue 13)", lambda v: v <= 3),
    ("bench_layer_effects", "BM_PerspectiveCardVsPlainAlphaDraw"): ("plain alpha draw, same picture", "ratio", "<= 6 (issue 13)", lambda v: v <= 6),
}

# References of the ratio benchmarks that have no goal of their own.
REFERENCES = {
    "bench_graphics_compose": "pixman cross-fade",
    "bench_layer_effects": "plain draw / composition",
    "bench_text_page": "one composition",
    "bench_text_glyph": "memcpy of a 640x480 frame",
    "bench_expression": "memcpy of 100 bytes",
    "bench_game_tick": "one steady-clock read",
    "bench_sound_mix": "memcpy of one block",
}


def goal_for(program, name):
    for (prog, prefix), goal in GOALS.items():
        if prog == program and name.startswith(prefix):
            return goal
    return None


def verdict(goal, value):
    return "meets" if goal[3](value) else "MISSES"


def rows_from_json(path):
    program = path.stem
    data = json.loads(path.read_text())
    command = f"build/release/bench/{program}"
    for b in data.get("benchmarks", []):
        name = re.sub(r"/(manual_time|min_time:[0-9.]+)", "", b["name"])
        goal = goal_for(program, name)
        filtered = f"{command} --benchmark_filter='^{name}'"
        if goal:
            value = b.get(goal[1])
            if value is None:
                continue
            yield (f"{name}", goal[0], goal[2], f"{goal[1]} {value:.3g}", verdict(goal, value), filtered)
        elif "ratio" in b:
            yield (name, REFERENCES.get(program, "-"), "-", f"ratio {b['ratio']:.3g}", "", filtered)
        elif "items_per_second" in b:
            yield (name, "-", "-", f"{b['items_per_second'] / 1e6:.3g} M/s", "", filtered)
        for counter in ("allocations_per_command",):
            if counter in b:
                v = b[counter]
                yield (f"{name} allocations", "-", "0", f"{v:.3g} a command", "meets" if v == 0 else "MISSES", filtered)


def rows_from_idle(path):
    text = path.read_text()
    command = "build/release/bench/bench_engine_idle"
    m = re.search(r"idle processor use: ([0-9.]+) %", text)
    if m:
        v = float(m.group(1))
        yield ("idle engine, headless window, threaded driver", "one core", "< 0.5 % (issue 17)", f"{v:.2f} %",
               "meets" if v < 0.5 else "MISSES", command)
    m = re.search(r"wake-ups: ([0-9.]+) a second", text)
    if m:
        v = float(m.group(1))
        yield ("wake-ups at a still page", "-", "< 100 a second (issue 17)", f"{v:.0f} a second",
               "meets" if v < 100 else "MISSES", command)
    m = re.search(r"start-up to first present: ([0-9.]+) ms", text)
    if m:
        yield ("start-up to the first present", "-", "-", f"{float(m.group(1)):.1f} ms", "", command)
    if not text.strip():
        yield ("idle engine", "-", "-", "no output (see bench_engine_idle.err)", "MISSES", command)


def rows_from_throughput(path):
    text = path.read_text()
    command = "build/release/bench/bench_engine_throughput"
    m = re.search(r"script throughput: ([0-9.]+) M commands a second", text)
    if m:
        v = float(m.group(1))
        yield ("script throughput, whole headless engine", "start-up and shut-down", ">= 6 M/s (issue 17)",
               f"{v:.2f} M/s", "meets" if v >= 6 else "MISSES", command)
    else:
        yield ("script throughput", "-", "-", "no output (see bench_engine_throughput.err)", "MISSES", command)


def rows_from_movie(path):
    text = path.read_text()
    command = "build/release/bench/bench_movie_playback"
    m = re.search(r"playback processor use: ([0-9.]+) of one core", text)
    r = re.search(r"playback against flat-out: ratio ([0-9.]+)", text)
    if m:
        v = float(m.group(1))
        ratio = f", ratio {float(r.group(1)):.3g} to flat-out" if r else ""
        yield ("640x480 MPEG-1 movie playback", "one core; the same file decoded flat out", "< 0.5 of a core (issue 14)",
               f"{v:.3f} of a core{ratio}", "meets" if v < 0.5 else "MISSES", command)
    m = re.search(r"dropped: ([0-9]+)", text)
    if m:
        v = int(m.group(1))
        yield ("movie frames dropped", "-", "0 (issue 14)", f"{v}", "meets" if v == 0 else "MISSES", command)
    m = re.search(r"sound gaps over 5 ms: ([0-9]+), longest ([0-9.]+) ms", text)
    if m:
        v = int(m.group(1))
        yield ("movie sound gaps over 5 ms", "-", "0", f"{v} (longest {float(m.group(2)):.1f} ms)",
               "meets" if v == 0 else "MISSES", command)
    m = re.search(r"request to first frame shown: ([0-9.]+) ms", text)
    r = re.search(r"start against it: ratio ([0-9.]+)", text)
    if m:
        v = float(m.group(1))
        ratio = f", ratio {float(r.group(1)):.3g} to the decoder's open" if r else ""
        yield ("movie start to the first frame", "decoder open and first frame", "< 100 ms (issue 14)",
               f"{v:.1f} ms{ratio}", "meets" if v < 100 else "MISSES", command)
    if not text.strip():
        yield ("movie playback", "-", "-", "no output (see bench_movie_playback.err)", "MISSES", command)


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder = Path(sys.argv[1])
    rows = []
    for path in sorted(folder.glob("bench_*.json")):
        try:
            rows.extend(rows_from_json(path))
        except (json.JSONDecodeError, KeyError) as e:
            rows.append((path.stem, "-", "-", f"unreadable results: {e}", "MISSES", ""))
    idle = folder / "bench_engine_idle.txt"
    if idle.exists():
        rows.extend(rows_from_idle(idle))
    throughput = folder / "bench_engine_throughput.txt"
    if throughput.exists():
        rows.extend(rows_from_throughput(throughput))
    movie = folder / "bench_movie_playback.txt"
    if movie.exists():
        rows.extend(rows_from_movie(movie))
    header = ("benchmark", "reference", "goal", "measured", "", "command")
    print("| " + " | ".join(header) + " |")
    print("|" + "|".join("---" for _ in header) + "|")
    for r in rows:
        print("| " + " | ".join(r[:5]) + f" | `{r[5]}` |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
