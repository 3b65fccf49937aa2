"""Shelf packer writing a texture atlas as PNG + property list (format 2)."""
import math
import os
from xml.sax.saxutils import escape

from PIL import Image, features

import common

PAD = 2  # transparent gap between frames, plus a 1 px edge copy (extrude) to avoid bleeding


def _shelf_pack(sizes, width):
    """Places (w, h) boxes on shelves of the given width; returns positions and total height."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0]))
    pos = [None] * len(sizes)
    x = y = shelf_h = 0
    for i in order:
        w, h = sizes[i]
        if x + w > width:
            y += shelf_h
            x = shelf_h = 0
        pos[i] = (x, y)
        x += w
        shelf_h = max(shelf_h, h)
    return pos, y + shelf_h


def pack(frames, extrude=False):
    """frames: list of (name, PIL RGBA image). Returns (atlas image, {name: (x, y, w, h)})."""
    boxes = [(im.width + 2 * PAD, im.height + 2 * PAD) for _, im in frames]
    area = sum(w * h for w, h in boxes)
    widest = max(w for w, _ in boxes)
    best = None
    for width in range(widest, int(math.sqrt(area) * 2) + widest, 4):
        pos, height = _shelf_pack(boxes, width)
        cost = (max(width, height), width * height)
        if best is None or cost < best[0]:
            best = (cost, width, height, pos)
    _, width, height, pos = best
    atlas = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    rects = {}
    for (name, im), (px, py) in zip(frames, pos):
        x, y = px + PAD, py + PAD
        if extrude:
            # copy the outer rows and columns once outward, so filtering at a frame edge
            # reads the frame's own pixels
            atlas.paste(im.crop((0, 0, im.width, 1)), (x, y - 1))
            atlas.paste(im.crop((0, im.height - 1, im.width, im.height)), (x, y + im.height))
            atlas.paste(im.crop((0, 0, 1, im.height)), (x - 1, y))
            atlas.paste(im.crop((im.width - 1, 0, im.width, im.height)), (x + im.width, y))
        atlas.paste(im, (x, y))
        rects[name] = (x, y, im.width, im.height)
    return atlas, rects


def write_plist(path, texture_name, size, rects):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" '
           '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '<dict>', '<key>frames</key>', '<dict>']
    for name in sorted(rects):
        x, y, w, h = rects[name]
        out += ['<key>%s</key>' % escape(name), '<dict>',
                '<key>frame</key>', '<string>{{%d,%d},{%d,%d}}</string>' % (x, y, w, h),
                '<key>offset</key>', '<string>{0,0}</string>',
                '<key>rotated</key>', '<false/>',
                '<key>sourceColorRect</key>', '<string>{{0,0},{%d,%d}}</string>' % (w, h),
                '<key>sourceSize</key>', '<string>{%d,%d}</string>' % (w, h),
                '</dict>']
    out += ['</dict>', '<key>metadata</key>', '<dict>',
            '<key>format</key>', '<integer>2</integer>',
            '<key>realTextureFileName</key>', '<string>%s</string>' % escape(texture_name),
            '<key>size</key>', '<string>{%d,%d}</string>' % size,
            '<key>textureFileName</key>', '<string>%s</string>' % escape(texture_name),
            '</dict>', '</dict>', '</plist>', '']
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


def build(out_dir, base, frames, extrude=False, quantize=True):
    """Writes out_dir/base.png and out_dir/base.plist; returns the frame rectangles."""
    os.makedirs(out_dir, exist_ok=True)
    atlas, rects = pack(frames, extrude)
    png = os.path.join(out_dir, base + ".png")
    save_png(atlas, png, quantize)
    write_plist(os.path.join(out_dir, base + ".plist"), base + ".png", atlas.size, rects)
    return rects


def build_subset(out_dir, base, source_base, rects, names):
    """Writes out_dir/base.png and .plist holding frames of the atlas source_base already
    written there, cut from its PNG, so each frame keeps exactly the pixels that atlas gives it
    (after its palette); kept in true colour, since a new palette would change them. names maps
    each new frame name to its name in the source atlas."""
    with Image.open(os.path.join(out_dir, source_base + ".png")) as source:
        source = source.convert("RGBA")
        frames = []
        for name, old in names.items():
            x, y, w, h = rects[old]
            frames.append((name, source.crop((x, y, x + w, y + h))))
    return build(out_dir, base, frames, quantize=False)


def build_twin(out_dir, base, frames, rects, size, extrude=False, quantize=True):
    """Writes out_dir/base.png: the atlas of `rects` (its 1x frames, an atlas of `size`) at
    twice the size, each frame from `frames` (name, picture drawn at twice the size) at twice
    its place. Its own list would say nothing new: the 1x list describes it in points."""
    os.makedirs(out_dir, exist_ok=True)
    atlas = Image.new("RGBA", (size[0] * 2, size[1] * 2), (0, 0, 0, 0))
    for name, im in frames:
        x, y, w, h = (v * 2 for v in rects[name])
        im = common.fit(im, (w, h))
        if extrude:
            atlas.paste(im.crop((0, 0, w, 1)), (x, y - 1))
            atlas.paste(im.crop((0, h - 1, w, h)), (x, y + h))
            atlas.paste(im.crop((0, 0, 1, h)), (x - 1, y))
            atlas.paste(im.crop((w - 1, 0, w, h)), (x + w, y))
        atlas.paste(im, (x, y))
    save_png(atlas, os.path.join(out_dir, base + ".png"), quantize)


def save_png(im, path, quantize=True):
    """A 256-colour palette PNG (with alpha) keeps the repository small; soft glows that would
    band stay true colour."""
    if quantize and features.check("libimagequant"):
        im = im.quantize(256, method=Image.Quantize.LIBIMAGEQUANT, dither=Image.Dither.FLOYDSTEINBERG)
    im.save(path, optimize=True)
