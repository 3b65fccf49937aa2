#!/usr/bin/env python3
"""Writes the browser's figures (tests/web/perf.js's JSON on stdin) into the performance page,
after its browser mark, replacing what stood there; the rest of the page stays."""
import datetime
import json
import os
import subprocess
import sys

MARK = "<!-- browser figures: scripts/web perf -->"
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
        "benchmark has it; script time is the program's own time in each animation frame "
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
        f"{t['program'] / 1000:.2f} s, game clock moving at {t['game'] / 1000:.2f} s |",
        f"| Frame | Script time per frame, busiest scene, 600 frames | {f['mean']:.2f} ms mean "
        f"| ≤ 2 ms | {verdict(f['mean'] <= 2)} | median {f['median']:.2f} ms, 95th "
        f"percentile {f['p95']:.2f} ms, most {f['max']:.2f} ms |",
        f"| Memory | wasm heap at the end | {heap / 2**20:.0f} MiB | ≤ 64 MB | "
        f"{verdict(heap <= 64 * 2**20)} | starts at 32 MiB and grows when needed |",
        "",
    ]
    return "\n".join(lines)


def main():
    doc = sys.argv[1]
    result = json.load(sys.stdin)
    with open(doc, encoding="utf-8") as f:
        text = f.read()
    if MARK in text:
        text = text[:text.index(MARK)].rstrip("\n") + "\n"
    text += "\n" + section(result)
    with open(doc, "w", encoding="utf-8") as f:
        f.write(text)
    print(section(result))


if __name__ == "__main__":
    main()
