#!/usr/bin/env python3
"""Runs the benchmarks of a Release build and writes the performance table.

usage: perf_report.py BUILD_DIR OUTPUT.md [--repetitions N]

Each benchmark program runs in one process with N repetitions of the benchmarks it is asked
for, interleaved in random order, so that figures compared with each other share the machine's
moods; a figure is the median of its repetitions. A program that is not built is reported as
not measured, not as a failure. The table goes to stdout and to OUTPUT.md.
"""

import argparse
import datetime
import glob
import json
import os
import platform
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from typing import Optional

# Seconds per unit: Google Benchmark's time units and the units shown in the table.
UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "µs": 1e-6, "ms": 1e-3, "s": 1.0}


@dataclass
class Target:
    """measured <= limit (in the figure's unit), or measured <= ratio x the figure `of`.

    `limit_counter` names the benchmark's counter that holds the limit, when the benchmark
    knows it best (the loading steps' own delays); `text` then describes it."""

    limit: Optional[float] = None
    ratio: Optional[float] = None
    of: str = ""
    text: str = ""
    limit_counter: str = ""


@dataclass
class Figure:
    key: str
    area: str
    label: str
    # The benchmark's name with its arguments, without options such as min_time.
    benchmark: str
    # "cpu" or "real" time per iteration, "time:NAME" a counter in seconds, or the name of a
    # plain counter shown in `unit`.
    measure: str
    unit: str = ""  # a time unit for the target's limit, or the plain counter's unit
    target: Optional[Target] = None
    compare: list = field(default_factory=list)  # keys of the figures shown beside this one
    shown: bool = True  # False: only a reference for another row
    value: Optional[float] = None  # seconds for times
    benchmark_label: str = ""  # what the benchmark says of itself (the renderer)
    note: str = ""
    # Shown beside the figure, formatted with the benchmark's counters (the texture share).
    details: str = ""
    counters: dict = field(default_factory=dict)

    def is_time(self):
        return self.measure in ("cpu", "real") or self.measure.startswith("time:")


@dataclass
class Program:
    """One process of a benchmark program; `single` runs each benchmark once (peak memory)."""

    name: str
    filter: str
    figures: list
    single: bool = False
    # Wants a display: run under a virtual X server (xvfb-run) when DISPLAY is not set.
    display: bool = False


# bench_launch's arguments: 0 the software renderer, 1 the accelerated one; then 0 headless,
# 1 in a window.
RENDERERS = ("software", "accelerated")
PLACES = ("headless", "window")


def figure_table():
    """The figures that matter, with their targets, grouped by the process that takes them."""
    f = Figure
    faster = "faster than the plain search"
    menu = "≤ the preload steps' delays + 30 ms"
    textures = ("textures {texture_MB:.1f} MB, {texture_share_pct:.0f} % of it "
                "({textures:.0f} textures); at the first frame {first_frame_texture_MB:.1f} MB, "
                "on the menu {menu_texture_MB:.1f} MB")
    return [
        Program("bench_model", "BM_(path|hint)_", [
            f("path_fast", "Model", "Link path search, one query, 18 × 10 board half cleared",
              "BM_path_fast", "cpu", target=Target(ratio=1.0, of="path_plain", text=faster),
              compare=["path_plain", "path_bfs"]),
            f("path_plain", "Model", "plain search", "BM_path_plain", "cpu", shown=False),
            f("path_bfs", "Model", "BFS floor", "BM_path_bfs", "cpu", shown=False),
            f("hint_mid", "Model", "Hint search, 16 boards played halfway", "BM_hint_mid_fast",
              "cpu", target=Target(ratio=1.0, of="hint_mid_plain", text=faster),
              compare=["hint_mid_plain"]),
            f("hint_mid_plain", "Model", "plain search", "BM_hint_mid_plain", "cpu",
              shown=False),
            f("hint_worst", "Model", "Hint search, worst board (every cell open, no pair)",
              "BM_hint_worst_fast", "cpu",
              target=Target(ratio=1.0, of="hint_worst_plain", text=faster),
              compare=["hint_worst_plain"]),
            f("hint_worst_plain", "Model", "plain search", "BM_hint_worst_plain", "cpu",
              shown=False),
        ]),
        Program("bench_engine", "BM_BusiestFrame", [
            f("engine_frame", "Engine",
              "Headless frame of the busiest moment (board, 500 particles, 20 labels)",
              "BM_BusiestFrame", "cpu", "ms", Target(limit=0.5)),
        ]),
        # The process's peak is what it measures: alone, before any frame grows it.
        Program("bench_sdl", "BM_PeakMemoryEveryPicture", [
            f("sdl_peak", "Engine", "Peak resident memory, every picture of resources/ loaded",
              "BM_PeakMemoryEveryPicture", "peak_rss_MB", "MB"),
        ], single=True),
        Program("bench_sdl", "BM_(GameFrame|BaselineOneCall|CpuOutsideRenderer)", [
            f("sdl_frame", "Engine", "Rendered frame at 1080 × 1920, busiest moment",
              "BM_GameFrame", "real", target=Target(ratio=1.3, of="sdl_baseline"),
              compare=["sdl_baseline"]),
            f("sdl_baseline", "Engine", "the one-call baseline", "BM_BaselineOneCall", "real",
              shown=False),
            f("sdl_cpu", "Engine", "Update and draw list of that frame, renderer left out",
              "BM_CpuOutsideRenderer", "cpu", "ms", Target(limit=1.0)),
        ]),
        Program("bench_effects", "BM_", [
            f("particle_update", "Engine", "Update of one particle system of 500 particles",
              "BM_ParticleUpdate500", "cpu"),
            f("particle_frame", "Engine", "Headless frame of 500 particles in one batch "
              "(four systems)", "BM_ParticleFrame500InBatch", "cpu"),
        ]),
        Program("bench_board", "BM_", [
            f("board_build", "Board", "Building the board panel, largest mode-3 board, "
              "1080 × 1920", "BM_BuildMode3Panel", "cpu", "ms", Target(limit=2.0)),
            f("board_tap", "Board", "One linking tap, touch to every effect started",
              "BM_LinkingTap", "cpu", "µs", Target(limit=50)),
            f("board_frame", "Board", "Headless frame with a link effect, flying points and "
              "the hint spin", "BM_FrameWithEffects", "cpu", "ms", Target(limit=0.2)),
        ]),
        Program("bench_scenes", "BM_(ReplaceGameScene|FireworksFrame)", [
            f("scene_replace", "Game scene", "Replacing a game scene by the next level's, "
              "mode 3 at 1080 × 1920", "BM_ReplaceGameScene/1920", "cpu", "ms",
              Target(limit=3.0)),
            f("scene_replace_tall", "Game scene", "the same at 1080 × 2400 (the largest board)",
              "BM_ReplaceGameScene/2400", "cpu", "ms", Target(limit=3.0)),
            f("scene_fireworks", "Game scene", "Headless frame during fireworks, combo labels "
              "and flying points", "BM_FireworksFrame", "time:per_frame", "ms",
              Target(limit=0.3)),
        ]),
        Program("bench_scenes", "BM_FillPerFrame", [
            f("fill", "Game scene", "Pixels filled per frame, busiest moment of a mode-3 level "
              "at 1080 × 1920", "BM_FillPerFrame", "screens", "screens", Target(limit=2.5),
              details="{filled_Mpx:.2f} Mpx; the floor fills one screen (2.07 Mpx)"),
        ], single=True),
        # Each repetition spawns the program afresh, the first frame and the menu timed from
        # the spawn on the real clock, the memory the level's peak in that process; the floor
        # program runs beside it the same way.
        Program("bench_launch", "BM_(FirstFrame|FloorFirstFrame|PlayableMenu|PeakMemory)", [
            *[f(f"start_frame_{r}_{w}", "Start-up", "Process start to the first drawn frame",
                f"BM_FirstFrame/{i}/{j}", "real", "ms",
                Target(ratio=1.5, of=f"floor_frame_{r}_{w}"), compare=[f"floor_frame_{r}_{w}"])
              for j, w in enumerate(PLACES) for i, r in enumerate(RENDERERS)],
            *[f(f"floor_frame_{r}_{w}", "Start-up", "the floor program", f"BM_FloorFirstFrame/{i}/{j}",
                "real", shown=False)
              for j, w in enumerate(PLACES) for i, r in enumerate(RENDERERS)],
            *[f(f"start_menu_{r}_{b}", "Start-up", "Process start to the playable menu",
                f"BM_PlayableMenu/{i}/{b}", "real", "ms",
                Target(limit_counter="target_ms", text=menu),
                details="its floor, the preload steps' delays, {delays_ms:,.0f} ms")
              for b in (0, 2) for i, r in enumerate(RENDERERS)],
            *[f(f"level_peak_{r}", "Start-up", "Peak resident memory in a level of mode 3, "
                "1080 × 1920", f"BM_PeakMemoryMode3Level/{i}/0", "peak_rss_MB", "MB",
                Target(limit=160), details=textures)
              for i, r in enumerate(RENDERERS)],
            f("level_peak_window", "Start-up", "Peak resident memory in a level of mode 3, "
              "1080 × 1920", "BM_PeakMemoryMode3Level/0/1", "peak_rss_MB", "MB",
              Target(limit_counter="target_MB", text="≤ the floor's + textures + 20 MB"),
              details="the floor {floor_MB:.1f} MB; " + textures),
        ], display=True),
        Program("bench_launch", "BM_AutoplayChecks", [
            f("autoplay_checks", "Tools", "The autoplay's own checks, share of its run (20 levels, "
              "headless)", "BM_AutoplayChecks", "checks_pct", "%", Target(limit=25),
              details="checks {checks_s:.2f} s of {run_s:.2f} s"),
        ]),
    ]


def run_program(program, build_dir, repetitions, log):
    """Runs one program; returns (its JSON document, None) or (None, why there is none)."""
    path = os.path.join(build_dir, "bench", program.name)
    if not os.access(path, os.X_OK):
        return None, f"{program.name} is not built"
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        out_path = out.name
    args = [path, f"--benchmark_filter={program.filter}", f"--benchmark_out={out_path}",
            "--benchmark_out_format=json", "--benchmark_color=false"]
    if not program.single and repetitions > 1:
        args += [f"--benchmark_repetitions={repetitions}",
                 "--benchmark_enable_random_interleaving=true",
                 "--benchmark_display_aggregates_only=true"]
    if program.display and not os.environ.get("DISPLAY"):
        if shutil.which("xvfb-run"):
            args = ["xvfb-run", "-a", "-s", "-screen 0 1200x2000x24"] + args
        else:
            print(f"perf-report: no display and no xvfb-run: {program.name} skips its window "
                  "cases", file=sys.stderr)
    print(f"perf-report: {program.name} {program.filter}", file=sys.stderr, flush=True)
    try:
        done = subprocess.run(args, stdout=log, stderr=subprocess.STDOUT, check=False)
        if done.returncode != 0:
            return None, f"{program.name} failed (exit {done.returncode})"
        with open(out_path, encoding="utf-8") as f:
            return json.load(f), None
    except (OSError, ValueError) as e:
        return None, f"{program.name}: {e}"
    finally:
        os.unlink(out_path)


def benchmark_name(row):
    """The name with its arguments: "BM_GameFrame/min_time:3.000/real_time" is BM_GameFrame."""
    parts = row.get("run_name", row["name"]).split("/")
    skip = ("real_time", "process_time", "manual_time")
    return "/".join(p for p in parts if ":" not in p and p not in skip)


def pick_row(rows, benchmark):
    """The median aggregate of the benchmark, or its only plain run."""
    plain, median = [], None
    for r in rows:
        if benchmark_name(r) != benchmark:
            continue
        if r.get("run_type") == "aggregate":
            if r.get("aggregate_name") == "median":
                median = r
        else:
            plain.append(r)
    if median:
        return median
    return plain[0] if len(plain) == 1 else None


def fill(program, document, why):
    for fig in program.figures:
        if document is None:
            fig.note = why
            continue
        row = pick_row(document["benchmarks"], fig.benchmark)
        if row is None:
            fig.note = f"{fig.benchmark} is not in {program.name}"
        elif row.get("error_occurred"):
            fig.note = f"{fig.benchmark}: {row.get('error_message', 'error')}"
        elif fig.measure in ("cpu", "real"):
            fig.value = row[f"{fig.measure}_time"] * UNIT_SECONDS[row["time_unit"]]
        else:
            counter = fig.measure.split(":", 1)[-1]
            if counter in row:
                fig.value = float(row[counter])
            else:
                fig.note = f"{fig.benchmark} has no counter {counter}"
        if row is not None:
            fig.benchmark_label = row.get("label", "")
            fig.counters = {k: v for k, v in row.items()
                            if isinstance(v, (int, float)) and not isinstance(v, bool)}


def shown(fig):
    """The value; times in the unit that gives one to three digits before the point."""
    v, unit = fig.value, fig.unit
    if fig.is_time():
        unit = next((u for u in ("s", "ms", "µs", "ns") if v >= UNIT_SECONDS[u]), "ns")
        v /= UNIT_SECONDS[unit]
    digits = 0 if v >= 100 else 1 if v >= 10 else 2
    return f"{v:,.{digits}f} {unit}"


def target_text(fig, figures):
    t = fig.target
    if t is None:
        return "—"
    if t.limit_counter:
        limit = fig.counters.get(t.limit_counter)
        return t.text + (f" = {limit:,.0f} {fig.unit}" if limit is not None else "")
    if t.text:
        return t.text
    if t.ratio is not None:
        return f"≤ {t.ratio:g} × {figures[t.of].label}"
    cpu = " CPU" if fig.measure == "cpu" or fig.measure.startswith("time:") else ""
    return f"≤ {t.limit:g} {fig.unit}{cpu}"


def verdict(fig, figures):
    """"met", "MISSED", or "" when there is nothing to hold the figure against."""
    t = fig.target
    if t is None or fig.value is None:
        return ""
    if t.ratio is not None:
        other = figures[t.of].value
        if other is None:
            return ""
        return "met" if fig.value <= t.ratio * other else "MISSED"
    limit = fig.counters.get(t.limit_counter) if t.limit_counter else t.limit
    if limit is None:
        return ""
    limit = limit * UNIT_SECONDS[fig.unit] if fig.is_time() else limit
    return "met" if fig.value <= limit else "MISSED"


def ratio_text(r):
    return f"×{r:.2f}" if r >= 0.1 else f"1/{1 / r:,.0f}"


def comparison(fig, figures):
    parts = []
    for key in fig.compare:
        other = figures[key]
        if other.value is None:
            parts.append(f"{other.label}: {other.note or 'not measured'}")
        else:
            parts.append(f"{other.label} {shown(other)} ({ratio_text(fig.value / other.value)})")
    if fig.details:
        try:
            parts.append(fig.details.format(**fig.counters))
        except (KeyError, ValueError):
            parts.append("details not reported")
    return "; ".join(parts)


def row_text(fig, figures):
    label = fig.label + (f" ({fig.benchmark_label})" if fig.benchmark_label else "")
    if fig.value is None:
        return (f"| {fig.area} | {label} | — | {target_text(fig, figures)} | not measured | "
                f"{fig.note} |")
    return (f"| {fig.area} | {label} | {shown(fig)} | {target_text(fig, figures)} | "
            f"{verdict(fig, figures)} | {comparison(fig, figures)} |")


def command_output(args):
    try:
        return subprocess.run(args, capture_output=True, text=True, check=False).stdout.strip()
    except OSError:
        return ""


def machine_lines(build_dir, load, load_after):
    cpu = platform.machine()
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            m = re.search(r"^model name\s*:\s*(.+)$", f.read(), re.M)
            cpu = m.group(1).strip() if m else cpu
    except OSError:
        pass
    compiler = "unknown compiler"
    try:
        with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
            m = re.search(r"^CMAKE_CXX_COMPILER:\w+=(.+)$", f.read(), re.M)
        if m:
            compiler = (command_output([m.group(1), "--version"]).splitlines() or [m.group(1)])[0]
    except OSError:
        pass
    commit = command_output(["git", "rev-parse", "--short", "HEAD"]) or "?"
    dirty = command_output(["git", "status", "--porcelain", "--untracked-files=no"])
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    return [
        f"- Taken {when} at commit {commit}{' with local changes' if dirty else ''}, "
        f"Release build ({compiler}).",
        f"- Machine: {cpu}, {os.cpu_count()} logical CPUs; load average "
        f"{', '.join(f'{x:.1f}' for x in load)} (1, 5 and 15 minutes) when the run began, "
        f"{', '.join(f'{x:.1f}' for x in load_after)} when it ended.",
    ]


def uncovered_programs(build_dir, programs):
    covered = {p.name for p in programs}
    built = sorted(os.path.basename(p) for p in glob.glob(os.path.join(build_dir, "bench", "bench_*"))
                   if os.access(p, os.X_OK))
    return [b for b in built if b not in covered]


BROWSER_MARK = "<!-- browser figures: scripts/web perf -->"


def markdown(programs, build_dir, repetitions, load, load_after):
    figures = {f.key: f for p in programs for f in p.figures}
    rows = [f for p in programs for f in p.figures if f.shown]
    judged = [verdict(f, figures) for f in rows]
    lines = [
        "# Performance",
        "",
        "Generated by `scripts/perf-report`; do not edit by hand. Each figure is the median of "
        f"{repetitions} repetitions taken in one process per benchmark program, the "
        "repetitions of all its benchmarks interleaved in random order, so that figures "
        "compared on one row saw the same machine. Times are CPU time, except rendered frames "
        "(wall time, the renderer's work included) and start-up (wall time from the "
        "program's spawn, one fresh process per run). \"Details\" gives the figure compared "
        "with and the ratio of this row's figure to it, or what the figure holds. The engine's "
        "peak memory with every picture is one run in a fresh process; the peak in a level is "
        "the median of the program's runs, one per repetition.",
        "",
        *machine_lines(build_dir, load, load_after),
        "",
        "| Area | Figure | Median | Target | Result | Details |",
        "|---|---|---|---|---|---|",
        *[row_text(f, figures) for f in rows],
        "",
        f"Targets met: {judged.count('met')} of {judged.count('met') + judged.count('MISSED')} "
        "measured.",
    ]
    extra = uncovered_programs(build_dir, programs)
    if extra:
        lines += ["", "Built but without rows here (no target): " + ", ".join(extra) + "."]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("output")
    parser.add_argument("--repetitions", type=int, default=7)
    a = parser.parse_args()
    if a.repetitions < 1:
        parser.error("--repetitions wants 1 or more")
    load = os.getloadavg()
    programs = figure_table()
    log_path = os.path.join(a.build_dir, "perf-report.log")
    with open(log_path, "w", encoding="utf-8") as log:
        for p in programs:
            document, why = run_program(p, a.build_dir, a.repetitions, log)
            fill(p, document, why)
    text = markdown(programs, a.build_dir, a.repetitions, load, os.getloadavg())
    # The browser's figures come from `scripts/web perf`, which writes them after this mark.
    try:
        with open(a.output, encoding="utf-8") as f:
            old = f.read()
        if BROWSER_MARK in old:
            text += "\n" + old[old.index(BROWSER_MARK):]
    except FileNotFoundError:
        pass
    with open(a.output, "w", encoding="utf-8") as f:
        f.write(text)
    print(text)
    print(f"perf-report: wrote {a.output}; the benchmarks' own output is in {log_path}",
          file=sys.stderr)
    # A program that ran and broke is a failure; one not built yet is only a gap.
    broken = [f for p in programs for f in p.figures
              if f.note and not f.note.endswith("is not built")]
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
