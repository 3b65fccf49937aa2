"""Renders a layout document (its tree, optionally at a timeline frame) into a PNG, roughly as
the game shows it, to check the look without the game: preview.py LAYOUT OUT.png [W H] [frame]."""
import json
import os
import sys

from PIL import Image

import common
import plist_read

_atlases = {}
_fonts = {}


def picture(spec):
    if isinstance(spec, str):
        return Image.open(os.path.join(common.RES, spec)).convert("RGBA")
    if "file" in spec:
        return Image.open(os.path.join(common.RES, spec["file"])).convert("RGBA")
    pl = spec.get("plist")
    if pl not in _atlases:
        _atlases[pl] = plist_read.load_frames(os.path.join(common.RES, pl))
    return _atlases[pl][spec["frame"]]


def bmtext(font, text):
    if font not in _fonts:
        path = os.path.join(common.RES, font)
        chars, page, common_line = {}, None, 0
        for line in open(path):
            parts = dict(p.split("=", 1) for p in line.split()[1:] if "=" in p)
            if line.startswith("page"):
                page = Image.open(os.path.join(os.path.dirname(path), parts["file"].strip('"'))).convert("RGBA")
            elif line.startswith("common"):
                common_line = int(parts["lineHeight"])
            elif line.startswith("char "):
                chars[int(parts["id"])] = {k: int(v) for k, v in parts.items()}
        _fonts[font] = (chars, page, common_line)
    chars, page, lh = _fonts[font]
    w = sum(chars[ord(c)]["xadvance"] for c in text if ord(c) in chars) + 20
    im = Image.new("RGBA", (max(1, w + 16), lh), (0, 0, 0, 0))
    x = 16
    for c in text:
        g = chars.get(ord(c))
        if not g:
            continue
        glyph = page.crop((g["x"], g["y"], g["x"] + g["width"], g["y"] + g["height"]))
        im.alpha_composite(glyph, (max(0, x + g["xoffset"]), max(0, g["yoffset"])))
        x += g["xadvance"]
    return im.crop((0, 0, max(1, x + 8), lh))


def apply_frame(root, timeline, frame):
    by_name = {}

    def index(n):
        by_name.setdefault(n.get("name", ""), n)
        for c in n.get("children", []):
            index(c)
    index(root)
    for t in timeline.get("tracks", []):
        n = by_name.get(t["node"])
        keys = sorted(t["keys"], key=lambda k: k["frame"])
        if n is None or not keys:
            continue
        before = [k for k in keys if k["frame"] <= frame]
        after = [k for k in keys if k["frame"] > frame]
        if not before:
            continue
        k1 = before[-1]
        v = k1["value"]
        if after and t["property"] not in ("visible", "frame", "text") and k1.get("ease") != "constant":
            k2 = after[0]
            u = (frame - k1["frame"]) / (k2["frame"] - k1["frame"])
            a, b = k1["value"], k2["value"]
            v = [x + (y - x) * u for x, y in zip(a, b)] if isinstance(a, list) else a + (b - a) * u
        n[t["property"] if t["property"] != "x" else "position"] = v


def draw(canvas, n, ox, oy, sx, sy, H, alpha=1.0):
    if not n.get("visible", True):
        return
    t = n.get("type", "node")
    im = None
    if t in ("sprite", "image"):
        im = picture(n if "frame" in n or "file" in n else {})
    elif t == "button":
        im = picture(n["normal"])
    elif t == "loading_bar":
        im = picture(n["texture"])
    elif t == "text_bmfont":
        im = bmtext(n["font"], n.get("text", ""))
    size = n.get("size")
    if im is not None and (t == "sprite" or t == "text_bmfont" or not size):
        size = [im.width, im.height]
    size = size or [0, 0]
    sc = n.get("scale", 1)
    nsx, nsy = (sc, sc) if not isinstance(sc, list) else sc
    anchor = n.get("anchor", [0, 0] if t in ("node", "panel", "layout") else [0.5, 0.5])
    px, py = n.get("position", [0, 0])
    # lower-left corner of this node's box in screen pixels
    x0 = ox + px * sx - anchor[0] * size[0] * sx * nsx
    y0 = oy + py * sy - anchor[1] * size[1] * sy * nsy
    a = alpha * n.get("opacity", 255) / 255
    if im is not None and size[0] > 0:
        w, h = size[0] * sx * nsx, size[1] * sy * nsy
        if w >= 1 and h >= 1:
            if t == "loading_bar":
                im = im.crop((0, 0, max(1, int(im.width * n.get("percent", 100) / 100)), im.height))
                w = w * n.get("percent", 100) / 100
            if w >= 1:
                r = im.resize((round(x0 + w) - round(x0), round(y0 + h) - round(y0)), Image.LANCZOS)
                if n.get("color"):
                    tint = Image.new("RGBA", r.size, tuple(n["color"]) + (255,))
                    r = Image.composite(Image.fromarray((__import__("numpy").array(r, float) * __import__("numpy").array(tint, float) / 255).astype("uint8")), r, r)
                if a < 1:
                    r.putalpha(r.split()[3].point(lambda v: int(v * a)))
                canvas.alpha_composite(r, (round(x0), round(H - (y0 + h))))
            if t == "button" and n.get("title"):
                ti = bmtext(n["title"]["font"], n["title"]["text"])
                tw, th = ti.width * sx * nsx, ti.height * sy * nsy
                ti = ti.resize((max(1, round(tw)), max(1, round(th))), Image.LANCZOS)
                canvas.alpha_composite(ti, (round(x0 + (size[0] * sx * nsx - tw) / 2), round(H - (y0 + size[1] * sy * nsy / 2 + th / 2) - 3 * sy)))
    for c in sorted(n.get("children", []), key=lambda c: c.get("z", 0)):
        draw(canvas, c, x0, y0, sx * nsx, sy * nsy, H, a)


def render(layout, W, H, frame=None, background=None, centre=False, at=None):
    d = json.load(open(os.path.join(common.RES, layout)))
    root = d["root"]
    if frame is not None and "timeline" in d:
        apply_frame(root, d["timeline"], frame)
    canvas = Image.new("RGBA", (W, H), (40, 40, 40, 255))
    if background:
        canvas.alpha_composite(Image.open(os.path.join(common.RES, background)).convert("RGBA").resize((W, H)))
    S = W / 480
    ox = oy = 0
    if centre:
        ox, oy = (W - root["size"][0] * S) / 2, (H - root["size"][1] * S) / 2
    if at:
        ox, oy = at
    draw(canvas, root, ox, oy, S, S, H)
    return canvas


if __name__ == "__main__":
    W, H = (int(sys.argv[3]), int(sys.argv[4])) if len(sys.argv) > 4 else (480, 800)
    fr = int(sys.argv[5]) if len(sys.argv) > 5 else None
    render(sys.argv[1], W, H, fr, "background/background_main.jpg").convert("RGB").save(sys.argv[2])
