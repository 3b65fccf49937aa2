"""Emitter lists, the gift box skeleton with its atlas, and the preload list."""
import json
import os

from PIL import Image

import common

PAR_KEYS_ORDER = None


def plist(d):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '<dict>']
    for k in sorted(d):
        v = d[k]
        out.append("  <key>%s</key>" % k)
        if isinstance(v, str):
            out.append("  <string>%s</string>" % v)
        elif isinstance(v, int):
            out.append("  <integer>%d</integer>" % v)
        else:
            out.append("  <real>%g</real>" % v)
    out += ["</dict>", "</plist>", ""]
    return "\n".join(out)


def emitter(texture, count, duration, life, life_var, speed, speed_var, gravity, size0, size1, c0, c1, c0_var=(0, 0, 0),
            additive=True, end_alpha=0.0):
    # a burst: the rate (count / life) times the duration gives the particles born
    return {
        "maxParticles": int(count), "duration": float(duration), "emitterType": 0,
        "particleLifespan": float(life), "particleLifespanVariance": float(life_var),
        "angle": 90.0, "angleVariance": 180.0, "speed": float(speed), "speedVariance": float(speed_var),
        "gravityx": 0.0, "gravityy": float(gravity), "radialAcceleration": 0.0, "tangentialAcceleration": 0.0,
        "sourcePositionx": 0.0, "sourcePositiony": 0.0, "sourcePositionVariancex": 2.0, "sourcePositionVariancey": 2.0,
        "startParticleSize": float(size0), "startParticleSizeVariance": float(size0) * 0.3,
        "finishParticleSize": float(size1), "finishParticleSizeVariance": 0.0,
        "rotationStart": 0.0, "rotationStartVariance": 90.0, "rotationEnd": 180.0, "rotationEndVariance": 90.0,
        "startColorRed": c0[0], "startColorGreen": c0[1], "startColorBlue": c0[2], "startColorAlpha": 1.0,
        "startColorVarianceRed": c0_var[0], "startColorVarianceGreen": c0_var[1], "startColorVarianceBlue": c0_var[2],
        "startColorVarianceAlpha": 0.0,
        "finishColorRed": c1[0], "finishColorGreen": c1[1], "finishColorBlue": c1[2], "finishColorAlpha": float(end_alpha),
        "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0,
        "finishColorVarianceAlpha": 0.0,
        "blendFuncSource": 770, "blendFuncDestination": 1 if additive else 771, "positionType": 1,
        "textureFileName": texture,
    }


def emitters():
    # They burst over the pale board, where additive light washes out to white: saturated colours
    # with normal blending read there and on the dark sky alike.
    # about 15 sparkles on every cell of a link path
    path = emitter("particle_path_star.png", 120, 0.05, 0.4, 0.1, 70, 30, 0, 22, 4, (1.0, 0.72, 0.1), (0.95, 0.35, 0.05),
                   additive=False)
    # two fireworks of about 150 sparks, filled rather than a thin ring: gold to red, berry to sky;
    # large, quick sparks that keep half their colour to the end, so a burst reads on a phone
    exp0 = emitter("particle_yuanhua.png", 1200, 0.125, 1.0, 0.25, 120, 50, -45, 22, 8, (1.0, 0.62, 0.04), (0.88, 0.16, 0.04),
                   (0.0, 0.15, 0.05), additive=False, end_alpha=0.3)
    exp1 = emitter("particle_yuanhua.png", 1200, 0.125, 1.0, 0.25, 120, 50, -45, 22, 8, (0.9, 0.14, 0.48), (0.1, 0.42, 0.92),
                   (0.05, 0.15, 0.2), additive=False, end_alpha=0.3)
    for name, d in (("llk_par/particle_path.plist", path), ("particle/particle_yuanhua_exp0.plist", exp0),
                    ("particle/particle_yuanhua_exp1.plist", exp1)):
        with open(common.res(name), "w", encoding="utf-8") as f:
            f.write(plist(d))


def gift_pictures():
    """Box, lid and bow of the gift, drawn in our palette."""
    def box(big, d, k):
        d.rounded_rectangle((0, 0, 120 * k - 1, 92 * k - 1), 10 * k, fill=common.BERRY_DARK + (255,))
        d.rounded_rectangle((4 * k, 0, 116 * k - 1, 86 * k - 1), 8 * k, fill=common.BERRY + (255,))
        d.rectangle((50 * k, 0, 70 * k, 92 * k - 1), fill=common.GOLD + (255,))
    def lid(big, d, k):
        d.rounded_rectangle((0, 0, 136 * k - 1, 38 * k - 1), 10 * k, fill=common.BERRY_DARK + (255,))
        d.rounded_rectangle((0, 0, 136 * k - 1, 32 * k - 1), 10 * k, fill=(240, 90, 120, 255))
        d.rectangle((58 * k, 0, 78 * k, 38 * k - 1), fill=common.GOLD + (255,))
    def bow(big, d, k):
        d.ellipse((0, 4 * k, 40 * k, 40 * k), fill=(230, 170, 30, 255))
        d.ellipse((40 * k, 4 * k, 80 * k, 40 * k), fill=(230, 170, 30, 255))
        d.ellipse((6 * k, 10 * k, 34 * k, 34 * k), fill=common.GOLD + (255,))
        d.ellipse((46 * k, 10 * k, 74 * k, 34 * k), fill=common.GOLD + (255,))
        d.ellipse((30 * k, 14 * k, 50 * k, 34 * k), fill=(200, 130, 20, 255))
    def shade(big, d, k):
        d.ellipse((0, 0, 140 * k - 1, 24 * k - 1), fill=(60, 30, 10, 80))
    return [("box", common.supersample(120, 92, box)), ("lid", common.supersample(136, 38, lid)),
            ("bow", common.supersample(80, 40, bow)), ("shadow", common.supersample(140, 24, shade))]


def skeleton():
    parts = gift_pictures()
    page = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    regions, x, y, row = [], 2, 2, 0
    for name, im in parts:
        if x + im.width > 254:
            x, y, row = 2, y + row + 2, 0
        page.alpha_composite(im, (x, y))
        regions.append((name, x, y, im.width, im.height))
        x += im.width + 2
        row = max(row, im.height)
    page.save(common.res("spine", "ad", "lihe.png"), optimize=True)
    lines = ["", "lihe.png", "size: %d,%d" % page.size, "format: RGBA8888", "filter: Linear,Linear", "repeat: none"]
    for name, rx, ry, w, h in regions:
        lines += [name, "  rotate: false", "  xy: %d, %d" % (rx, ry), "  size: %d, %d" % (w, h),
                  "  orig: %d, %d" % (w, h), "  offset: 0, 0", "  index: -1"]
    with open(common.res("spine", "ad", "lihe.atlas"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    sk = {
        "skeleton": {"width": 140, "height": 150},
        "bones": [{"name": "root"},
                  {"name": "body", "parent": "root", "x": 0, "y": 0},
                  {"name": "lid", "parent": "body", "x": 0, "y": 96, "length": 60},
                  {"name": "bow", "parent": "lid", "x": 0, "y": 22}],
        "slots": [{"name": "shadow", "bone": "root", "attachment": "shadow"},
                  {"name": "box", "bone": "body", "attachment": "box"},
                  {"name": "lid", "bone": "lid", "attachment": "lid"},
                  {"name": "bow", "bone": "bow", "attachment": "bow"}],
        "skins": {"default": {
            "shadow": {"shadow": {"x": 0, "y": 0, "width": 140, "height": 24}},
            "box": {"box": {"x": 0, "y": 46, "width": 120, "height": 92}},
            "lid": {"lid": {"x": 0, "y": 0, "width": 136, "height": 38}},
            "bow": {"bow": {"x": 0, "y": 18, "width": 80, "height": 40}}}},
        "animations": {
            # idle: the box breathes and the lid hops, asking to be opened
            "animation3_2": {"bones": {
                "body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.3, "x": 1.05, "y": 0.95},
                                   {"time": 0.6, "x": 0.97, "y": 1.04}, {"time": 1.0, "x": 1, "y": 1}]},
                "lid": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.45, "x": 0, "y": 0},
                                      {"time": 0.6, "x": 0, "y": 10}, {"time": 0.75, "x": 0, "y": 0}, {"time": 1.0, "x": 0, "y": 0}],
                        "rotate": [{"time": 0, "angle": 0}, {"time": 0.6, "angle": 5}, {"time": 0.75, "angle": 0},
                                   {"time": 1.0, "angle": 0}]}}},
            # opening: the lid flies off, the box springs and fades
            "animation3_3": {
                "bones": {
                    "lid": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.3, "x": 30, "y": 110}],
                            "rotate": [{"time": 0, "angle": 0}, {"time": 0.3, "angle": -35}]},
                    "body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.1, "x": 1.15, "y": 0.85},
                                       {"time": 0.3, "x": 1, "y": 1.1}]}},
                "slots": {
                    "lid": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 0.3, "color": "ffffff00"}]},
                    "bow": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 0.3, "color": "ffffff00"}]},
                    "box": {"color": [{"time": 0.1, "color": "ffffffff"}, {"time": 0.3, "color": "ffffff00"}]}}},
        },
    }
    with open(common.res("spine", "ad", "lihe.json"), "w", encoding="utf-8") as f:
        json.dump(sk, f, indent=1)
        f.write("\n")


SOUNDS = ["combo0", "combo1", "music_menu", "sound_readygo", "sound_time_out", "sound_gameover", "sound_cheers",
          "sound_succ", "sound_fail", "sound_award", "sound_comb1", "sound_comb2", "sound_comb3", "sound_comb4",
          "sound_new_record"]
ATLASES = ["tex/map_tex", "tex/symbol_tex", "tex/effect_tex", "tex/particle_tex", "tex/ui_tex"]


def preload():
    # bracket-key text: one name a line between two equal tags; the menu preloads them in order
    text = "[sound]\r\n" + "".join(s + "\r\n" for s in SOUNDS) + "[sound]\r\n"
    text += "[picture]\r\n" + "".join(a + "\r\n" for a in ATLASES) + "[picture]\r\n"
    with open(common.res("config", "apple_preload"), "w", encoding="ascii", newline="") as f:
        f.write(text)


def main():
    emitters()
    skeleton()
    preload()


if __name__ == "__main__":
    main()
