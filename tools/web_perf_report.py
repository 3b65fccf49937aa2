#!/usr/bin/env python3
"""Writes the browser's figures (tests/web/perf.js's JSON on stdin) into the performance page,
after its browser mark, replacing what stood there up to the next mark; the rest of the page
stays. With --cost: the browser build's cost from nothing (scripts/web cost's JSON), after a
mark of its own."""
import datetime
import json
import os
import subprocess
import sys

MARK = "<!-- browser figures: scripts/web perf -->"
COST_MARK = "<!-- browser build cost: scripts/web cost -->"
PRELOAD_MS = (15 * 0.03 + 5 * 0.2 + 0.5) * 1000  # the menu's loading steps' own delays


def mb(n):
    return f"{n / 1e6:.2f} MB"


def verdict(ok):
    return "met" if ok else "MISSED"


def section(r):
    parts = r["parts"]
    total = sum(p["bytes"] for p in parts.values())
    total_gz = sum(p["gzip"] for p in parts.values())
    t = r["times"]
    menu = t["menu"]
    cold = r.get("coldTimes")
    cold_menu = (f"{cold['menu'] / 1000:.2f} s (program running at {cold['program'] / 1000:.2f} s)"
                 if cold else "not measured")
    f = r["frames"]
    heap = r["heapBytes"]
    commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True,
                            text=True).stdout.strip()
    load = ", ".join(f"{x:.1f}" for x in os.getloadavg())
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    rows = [f"| Download | {name} | {mb(p['bytes'])} | | | gzip {mb(p['gzip'])} |"
            for name, p in parts.items()]
    lines = [
        MARK,
        "",
        "## In the browser",
        "",
        "Written by `scripts/web perf`: the web build (with its test hook) in headless chromium "
        "from localhost, WebGL on SwiftShader (no GPU here). Time to the menu is from the "
        "page's start (navigation) to the first mode button shown, as the desktop's launch "
        "benchmark has it, in a browser whose WebGL has started once before (the first "
        "page of a new browser also waits for the browser's GPU process and SwiftShader, "
        "given in the details); script time is the program's own time in each animation frame "
        "(the browser's drawing left out), over the 600 frames from the link of a level's "
        "last pair (its effects, the fireworks and the next scene).",
        "",
        f"- Taken {when} at commit {commit}; {r['browser']}, {r['renderer']}.",
        f"- Machine: {os.cpu_count()} logical CPUs; load average {load} when the run ended.",
        "",
        "| Area | Figure | Value | Target | Result | Details |",
        "|---|---|---|---|---|---|",
        *rows,
        f"| Download | the four parts | {mb(total)} | ≤ 4 MB | {verdict(total <= 4e6)} | "
        f"gzip {mb(total_gz)} |",
        f"| Start-up | Page start to the playable menu | {menu / 1000:.2f} s | ≤ the preload "
        f"steps' delays + 0.5 s = {(PRELOAD_MS + 500) / 1000:.2f} s | "
        f"{verdict(menu <= PRELOAD_MS + 500)} | parts arrived by "
        f"{max(t['js'], t['wasm'], t['data']) / 1000:.2f} s, program running at "
        f"{t['program'] / 1000:.2f} s, game clock moving at {t['game'] / 1000:.2f} s; "
        f"as the first page of a new browser (its WebGL starting too) {cold_menu} |",
        f"| Frame | Script time per frame, busiest scene, 600 frames | {f['mean']:.2f} ms mean "
        f"| ≤ 2 ms | {verdict(f['mean'] <= 2)} | median {f['median']:.2f} ms, 95th "
        f"percentile {f['p95']:.2f} ms, most {f['max']:.2f} ms |",
        f"| Memory | wasm heap at the end | {heap / 2**20:.0f} MiB | ≤ 64 MB | "
        f"{verdict(heap <= 64 * 2**20)} | starts at 32 MiB and grows when needed |",
        "",
    ]
    return "\n".join(lines)


def minutes(seconds):
    return f"{int(seconds // 60)} min {int(round(seconds % 60)):02d} s"


def cost_section(r):
    steps = {s["step"]: s for s in r["steps"]}
    commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True,
                            text=True).stdout.strip()
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    what = {
        "deps": "`scripts/web deps`: SDL2, SDL2_image, SDL2_mixer and pugixml from Debian's "
                "sources, emscripten's cache seeded from Debian's",
        "build": "`scripts/web build`: the game (Release)",
        "test": "`scripts/web test`: the game with its test hook, puppeteer-core installed, "
                "the browser tests",
    }
    rows = [f"| {what[name]} | {minutes(s['seconds'])} | {minutes(s['cpu_seconds'])} | "
            f"load {s['load_before']} before, {s['load_after']} after |"
            for name, s in steps.items()]
    paid = steps["deps"]["seconds"] + steps["test"]["seconds"]
    paid_cpu = steps["deps"]["cpu_seconds"] + steps["test"]["cpu_seconds"]
    lines = [
        COST_MARK,
        "",
        "## The browser build's cost",
        "",
        "Written by `scripts/web cost`: each step from nothing (a new home, library cache and "
        f"build folder), on {r['cores']} cores (CPUs {r['cpus']}) of this machine: wall time, "
        "and the CPU time of all it ran (on a busy machine the wall time is mostly waiting "
        "for the cores; `deps` is mostly SDL2's configure, one check after another). The "
        "test command (`scripts/test`) pays `deps` once per set of library versions (the "
        "cache is kept in the user's home) and `test` every run (rebuilding only what "
        "changed).",
        "",
        f"- Taken {when} at commit {commit}; {os.cpu_count()} logical CPUs, shared.",
        "",
        "| Step | Wall time | CPU time | Machine |",
        "|---|---|---|---|",
        *rows,
        f"| The test command's browser part, first run (deps + test) | {minutes(paid)} | "
        f"{minutes(paid_cpu)} | |",
        "",
    ]
    return "\n".join(lines)


def replace_section(text, mark, new):
    """The page with what follows mark, up to the next mark, replaced by new (appended when
    the page has no such mark)."""
    if mark not in text:
        return text.rstrip("\n") + "\n\n" + new
    start = text.index(mark)
    end = text.find("\n<!-- ", start + len(mark))
    rest = "" if end < 0 else "\n" + text[end + 1:]
    return text[:start] + new + rest


def main():
    cost = sys.argv[1] == "--cost"
    doc = sys.argv[2] if cost else sys.argv[1]
    result = json.load(sys.stdin)
    with open(doc, encoding="utf-8") as f:
        text = f.read()
    new = cost_section(result) if cost else section(result)
    text = replace_section(text, COST_MARK if cost else MARK, new)
    with open(doc, "w", encoding="utf-8") as f:
        f.write(text)
    print(new)


if __name__ == "__main__":
    main()
