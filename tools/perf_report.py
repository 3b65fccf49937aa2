#!/usr/bin/env python3
"""Runs the benchmarks of a Release build and writes the performance table.

usage: perf_report.py BUILD_DIR OUTPUT.md [--repetitions N]

Each benchmark program runs once, in one process, with N repetitions of every benchmark it
is asked for, interleaved in random order (so figures that are compared share the machine's
moods); a figure is the median of its repetitions. A program that is not built is reported
as missing, not as a failure. The table goes to stdout and to OUTPUT.md.
"""

import argparse
import datetime
import json
import os
import platform
import re
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from typing import Optional

# Seconds per unit, for Google Benchmark's time units and the units shown in the table.
UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "µs": 1e-6, "ms": 1e-3, "s": 1.0}


@dataclass
class Target:
    """measured <= limit (in the figure's unit), or measured <= ratio x the figure `of`."""

    limit: Optional[float] = None
    ratio: Optional[float] = None
    of: str = ""
    text: str = ""

    def describe(self, fig, figures):
        if self.text:
            return self.text
        if self.ratio is not None:
            return f"≤ {self.ratio:g} × {figures[self.of].label}"
        return f"≤ {self.limit:g} {fig.unit}" + (" CPU" if fig.measure == "cpu" else "")


@dataclass
class Figure:
    key: str
    area: str
    label: str
    program: str
    benchmark: str  # function name, without /arguments
    measure: str  # "cpu", "real" or a counter's name
    unit: str = ""  # shown unit: a time unit, or the counter's own
    target: Optional[Target] = None
    compare: list = field(default_factory=list)  # keys of figures shown beside this one
    shown: bool = True  # False: only a reference for other rows
    value: Optional[float] = None  # seconds for times, the counter's value otherwise
    label_seen: str = ""  # the benchmark's own label (e.g. the renderer)
    note: str = ""


@dataclass
class Program:
    """One process: a benchmark program with a filter; `single` runs each benchmark once."""

    name: str
    filter: str
    single: bool = False
    figures: list = field(default_factory=list)


def figure_table():
    """The figures that matter, with their targets, grouped by the process that takes them."""
    f = Figure
    model = Program("bench_model", "BM_(path|hint)_", figures=[
        f("path_fast", "Model", "Link path search, one query, 18 × 10 board half cleared",
          "bench_model", "BM_path_fast", "cpu", "ns",
          Target(ratio=1.0, of="path_plain", text="faster than the plain search"),
          compare=["path_plain", "path_bfs"]),
        f("path_plain", "Model", "plain search", "bench_model", "BM_path_plain", "cpu",
          "ns", shown=False),
        f("path_bfs", "Model", "BFS floor", "bench_model", "BM_path_bfs", "cpu", "ns",
          shown=False),
        f("hint_mid_fast", "Model", "Hint search, 16 boards played halfway", "bench_model",
          "BM_hint_mid_fast", "cpu", "µs",
          Target(ratio=1.0, of="hint_mid_plain", text="faster than the plain search"),
          compare=["hint_mid_plain"]),
        f("hint_mid_plain", "Model", "plain search", "bench_model", "BM_hint_mid_plain",
          "cpu", "µs", shown=False),
        f("hint_worst_fast", "Model", "Hint search, worst board (every cell open, no pair)",
          "bench_model", "BM_hint_worst_fast", "cpu", "µs",
          Target(ratio=1.0, of="hint_worst_plain", text="faster than the plain search"),
          compare=["hint_worst_plain"]),
        f("hint_worst_plain", "Model", "plain search", "bench_model", "BM_hint_worst_plain",
          "cpu", "µs", shown=False),
    ])
    engine = Program("bench_engine", "BM_BusiestFrame", figures=[
        f("engine_frame", "Engine", "Headless frame, busiest moment (board, 500 particles, "
          "20 labels)", "bench_engine", "BM_BusiestFrame", "cpu", "ms",
          Target(limit=0.5)),
    ])
    # Peak memory is the process's peak, so it runs alone, before any frame grows it.
    sdl_memory = Program("bench_sdl", "BM_PeakMemoryEveryPicture", single=True, figures=[
        f("sdl_peak", "Engine", "Peak resident memory, every picture of resources/ loaded",
          "bench_sdl", "BM_PeakMemoryEveryPicture", "peak_rss_MB", "MB"),
    ])
    sdl = Program("bench_sdl", "BM_(GameFrame|BaselineOneCall|CpuOutsideRenderer)", figures=[
        f("sdl_frame", "Engine", "Rendered frame at 1080 × 1920, busiest moment", "bench_sdl",
          "BM_GameFrame", "real", "ms", Target(ratio=1.3, of="sdl_baseline"),
          compare=["sdl_baseline"]),
        f("sdl_baseline", "Engine", "the one-call baseline", "bench_sdl", "BM_BaselineOneCall",
          "real", "ms", shown=False),
        f("sdl_cpu", "Engine", "Update and draw list of that frame, renderer left out",
          "bench_sdl", "BM_CpuOutsideRenderer", "cpu", "ms",
          Target(limit=1.0)),
    ])
    board = Program("bench_board", "BM_(BuildMode3Panel|LinkingTap|FrameWithEffects)", figures=[
        f("board_build", "Board", "Build the board panel, largest mode-3 board at 1080 × 1920",
          "bench_board", "BM_BuildMode3Panel", "cpu", "ms", Target(limit=2.0)),
        f("board_tap", "Board", "One linking tap, touch to model changed and effects started",
          "bench_board", "BM_LinkingTap", "cpu", "µs", Target(limit=50.0)),
        f("board_frame", "Board", "Headless frame with a link effect, flying points and the "
          "hint spin", "bench_board", "BM_FrameWithEffects", "cpu", "ms", Target(limit=0.2)),
    ])
    return [model, engine, board, sdl_memory, sdl]


def run_program(program, build_dir, repetitions, log):
    """Runs one program; returns (benchmark rows, None) or (None, why it gave nothing)."""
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
    print(f"perf-report: {' '.join(os.path.relpath(a) if a == path else a for a in args[:2])}",
          file=sys.stderr, flush=True)
    try:
        done = subprocess.run(args, stdout=log, stderr=subprocess.STDOUT)
        if done.returncode != 0:
            return None, f"{program.name} failed (exit {done.returncode})"
        with open(out_path, encoding="utf-8") as f:
            return json.load(f), None
    except (OSError, ValueError) as e:
        return None, f"{program.name}: {e}"
    finally:
        os.unlink(out_path)


def base_name(run_name):
    return run_name.split("/", 1)[0]


def pick_row(rows, benchmark):
    """The median aggregate of the benchmark, or its only plain run."""
    plain, median = [], None
    for r in rows:
        if base_name(r.get("run_name", r["name"])) != benchmark:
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
            continue
        if row.get("error_occurred"):
            fig.note = f"{fig.benchmark}: {row.get('error_message', 'error')}"
            continue
        fig.label_seen = row.get("label", "")
        if fig.measure in ("cpu", "real"):
            fig.value = row[f"{fig.measure}_time"] * UNIT_SECONDS[row["time_unit"]]
        elif fig.measure in row:
            fig.value = float(row[fig.measure])
        else:
            fig.note = f"{fig.benchmark} has no counter {fig.measure}"


def in_unit(fig, value):
    """A time in seconds in the figure's unit; counters stay as they are."""
    if fig.measure in ("cpu", "real"):
        return value / UNIT_SECONDS[fig.unit]
    return value


def shown(fig):
    """The figure's value; times in the unit that gives one to three digits before the point."""
    v = fig.value
    unit = fig.unit
    if fig.measure in ("cpu", "real"):
        unit = next((u for u in ("s", "ms", "µs", "ns") if v >= UNIT_SECONDS[u]), "ns")
        v /= UNIT_SECONDS[unit]
    digits = 0 if v >= 100 else 1 if v >= 10 else 2
    return f"{v:,.{digits}f} {unit}"


def ratio_text(r):
    return f"×{r:.2f}" if r >= 0.1 else f"1/{1 / r:,.0f}"


def verdict(fig, figures):
    t = fig.target
    if t is None or fig.value is None:
        return ""
    if t.ratio is not None:
        other = figures[t.of].value
        if other is None:
            return ""
        return "met" if fig.value <= t.ratio * other else "MISSED"
    return "met" if in_unit(fig, fig.value) <= t.limit else "MISSED"


def comparison(fig, figures):
    parts = []
    for key in fig.compare:
        other = figures[key]
        if other.value is None or fig.value is None:
            parts.append(f"{other.label}: {other.note or 'not measured'}")
            continue
        parts.append(f"{other.label} {shown(other)} ({ratio_text(fig.value / other.value)})")
    return "; ".join(parts)


def row_text(fig, figures):
    label = fig.label + (f" ({fig.label_seen})" if fig.label_seen else "")
    target = fig.target.describe(fig, figures) if fig.target else "—"
    if fig.value is None:
        return f"| {fig.area} | {label} | — | {target} | not measured | {fig.note} |"
    return (f"| {fig.area} | {label} | {shown(fig)} | {target} | {verdict(fig, figures)} | "
            f"{comparison(fig, figures)} |")


def machine_lines(build_dir):
    cpu = platform.processor() or platform.machine()
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            m = re.search(r"^model name\s*:\s*(.+)$", f.read(), re.M)
            if m:
                cpu = m.group(1).strip()
    except OSError:
        pass
    compiler = ""
    try:
        with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
            m = re.search(r"^CMAKE_CXX_COMPILER:\w+=(.+)$", f.read(), re.M)
            if m:
                first = subprocess.run([m.group(1), "--version"], capture_output=True,
                                       text=True).stdout.splitlines()
                compiler = first[0] if first else m.group(1)
    except OSError:
        pass
    commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True,
                            text=True).stdout.strip()
    dirty = subprocess.run(["git", "status", "--porcelain", "--untracked-files=no"],
                           capture_output=True, text=True).stdout.strip()
    load = ", ".join(f"{x:.1f}" for x in os.getloadavg())
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    return [
        f"- Taken {when} at commit {commit or '?'}{' with local changes' if dirty else ''}, "
        f"Release build ({compiler or 'unknown compiler'}).",
        f"- Machine: {cpu}, {os.cpu_count()} logical CPUs; load average before the run "
        f"{load}.",
    ]


def markdown(programs, build_dir, repetitions, missing):
    figures = {f.key: f for p in programs for f in p.figures}
    lines = [
        "# Performance",
        "",
        "Generated by `scripts/perf-report`; do not edit by hand. Every figure is the median "
        f"of {repetitions} repetitions taken in one process per benchmark program, in random "
        "interleaved order, so that the figures compared on one row saw the same machine. "
        "Times are CPU time unless the row is a rendered frame (wall time, the renderer "
        "included). Compared figures show the ratio measured ÷ compared.",
        "",
        *machine_lines(build_dir),
        "",
        "| Area | Figure | Median | Target | Result | Compared with |",
        "|---|---|---|---|---|---|",
    ]
    lines += [row_text(f, figures) for p in programs for f in p.figures if f.shown]
    if missing:
        lines += ["", "Not measured yet: " + "; ".join(missing) + "."]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("output")
    parser.add_argument("--repetitions", type=int, default=9)
    a = parser.parse_args()
    if a.repetitions < 1:
        parser.error("--repetitions wants 1 or more")
    programs = figure_table()
    missing = []
    log_path = os.path.join(a.build_dir, "perf-report.log")
    with open(log_path, "w", encoding="utf-8") as log:
        for p in programs:
            document, why = run_program(p, a.build_dir, a.repetitions, log)
            if document is None and why.endswith("is not built"):
                missing.append(why)
            fill(p, document, why)
    text = markdown(programs, a.build_dir, a.repetitions, sorted(set(missing)))
    with open(a.output, "w", encoding="utf-8") as f:
        f.write(text)
    print(text)
    print(f"perf-report: wrote {a.output}; the benchmarks' own output is in {log_path}",
          file=sys.stderr)
    failed = [f for p in programs for f in p.figures if f.note and "not built" not in f.note]
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
