"""Round labels (tex/effect_tex), particle pictures (tex/particle_tex and the emitters' own
pictures), and the link effect's sparkle."""
import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import atlas
import common


def gradient_text(text, size, top, bottom, outline, stroke):
    S = common.SCALE
    f = common.font(size)
    pad = (stroke + 8) * S
    stroke *= S
    probe = ImageDraw.Draw(Image.new("L", (1, 1)))
    box = probe.textbbox((0, 0), text, font=f, stroke_width=stroke)
    w, h = box[2] - box[0] + 2 * pad, box[3] - box[1] + 2 * pad
    org = (pad - box[0], pad - box[1])
    outer = Image.new("L", (w, h), 0)
    ImageDraw.Draw(outer).text(org, text, font=f, fill=255, stroke_width=stroke, stroke_fill=255)
    inner = Image.new("L", (w, h), 0)
    ImageDraw.Draw(inner).text(org, text, font=f, fill=255)
    t = np.linspace(0, 1, h)[:, None, None]
    grad = (np.array(top) * (1 - t) + np.array(bottom) * t) * np.ones((h, w, 1))
    im = Image.new("RGBA", (w, h), outline + (0,))
    im.putalpha(outer)
    fill = Image.fromarray(grad.astype(np.uint8), "RGB").convert("RGBA")
    fill.putalpha(inner)
    im.alpha_composite(fill)
    # a glossy line across the upper half of the letters
    gloss = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    gm = inner.point(lambda v: v * 90 // 255)
    cut = Image.new("L", (w, h), 0)
    ImageDraw.Draw(cut).rectangle((0, 0, w, int(pad + (box[3] - box[1]) * 0.42)), fill=255)
    gloss.putalpha(Image.fromarray(np.minimum(np.array(gm), np.array(cut)).astype(np.uint8)))
    im.alpha_composite(gloss)
    return common.shadow(im, radius=3, offset=(0, 4), alpha=130)


def badge(text, size, colour, dark, width=None):
    S = common.SCALE
    t = gradient_text(text, size, (255, 255, 255), (255, 246, 220), dark, 5)
    w = width or t.width // S + 40
    h = t.height // S + 16

    def draw(big, d, k):
        d.rounded_rectangle((0, 6 * k, w * k - 1, h * k - 1), h * k // 2, fill=(60, 30, 10, 90))
        d.rounded_rectangle((0, 0, w * k - 1, h * k - 1 - 6 * k), h * k // 2, fill=dark + (255,))
        d.rounded_rectangle((4 * k, 4 * k, w * k - 1 - 4 * k, h * k - 1 - 10 * k), h * k // 2 - 4 * k, fill=colour + (255,))
    im = common.supersample(w, h, draw)
    im.alpha_composite(t, ((w * S - t.width) // 2, (h * S - 6 * S - t.height) // 2 + 2 * S))
    return im


def ribbon_badge(text, size, colour, dark):
    """A slim pill for labels that stand in the status bar's top row: the picture ends with the
    pill and its shadow, so the rows under it stay clear."""
    S = common.SCALE
    stroke = 4
    t = gradient_text(text, size, (255, 255, 255), (255, 246, 220), dark, stroke)
    pad = stroke + 8
    glyph_h = t.height // S - 2 * pad
    w, h = t.width // S + 20, glyph_h + 16
    canvas_h = h + 4

    def draw(big, d, k):
        r = h * k // 2
        d.rounded_rectangle((0, 3 * k, w * k - 1, h * k - 1 + 3 * k), r, fill=(60, 30, 10, 90))
        d.rounded_rectangle((0, 0, w * k - 1, h * k - 1), r, fill=dark + (255,))
        d.rounded_rectangle((3 * k, 3 * k, w * k - 1 - 3 * k, h * k - 1 - 3 * k), r - 3 * k, fill=colour + (255,))
        hl = common.mix(colour, (255, 255, 255), 0.35)
        d.rounded_rectangle((12 * k, 5 * k, w * k - 1 - 12 * k, h * k // 2 - k), r // 2, fill=hl)
    im = common.supersample(w, canvas_h, draw)
    # the letters' own padding is wider than the pill's rim: centre them on the pill, cut the rest
    top = (pad - 8) * S
    im.alpha_composite(t, ((w * S - t.width) // 2, 0), (0, top, t.width, min(t.height, top + canvas_h * S)))
    return im


def glow_dot(size, core=0.25, power=2.0):
    c = (np.arange(size) + 0.5 - size / 2) / (size / 2)
    r = np.hypot(*np.meshgrid(c, c))
    a = np.clip(1 - r, 0, 1) ** power
    a = np.maximum(a, (r < core) * 1.0)
    out = np.dstack([np.full((size, size), 255.0)] * 3 + [a * 255]).astype(np.uint8)
    return Image.fromarray(out, "RGBA")


def star(size, points=4, sharp=0.18):
    def draw(big, d, k):
        s = size * k
        pts = []
        for i in range(points * 2):
            r = s / 2 if i % 2 == 0 else s / 2 * sharp
            a = math.pi * i / points - math.pi / 2
            pts.append((s / 2 + r * math.cos(a), s / 2 + r * math.sin(a)))
        d.polygon(pts, fill=(255, 255, 255, 255))
    im = common.supersample(size, size, draw)
    glow = glow_dot(size * common.SCALE, core=0.0, power=3.0)
    glow.alpha_composite(im)
    return glow


def word(text, size, top, bottom, outline, max_width=None):
    """max_width: labels the game shows enlarged must still fit the 480-unit screen."""
    im = gradient_text(text, size, top, bottom, outline, 7)
    while max_width and im.width > max_width * common.SCALE and size > 12:
        size -= 1
        im = gradient_text(text, size, top, bottom, outline, 7)
    return im


COMBO_MAX = 236


def labels():
    yellow, orange = (255, 236, 110), (255, 150, 30)
    pink, berry = (255, 190, 210), (230, 50, 100)
    mint, green = (210, 255, 170), (80, 180, 60)
    sky, blue = (200, 240, 255), (40, 150, 230)
    brown = (110, 50, 15)
    return [
        ("label_succ.png", word("Cleared!", 68, yellow, orange, brown)),
        ("label_fail_noway.png", word("No moves!", 64, pink, berry, (100, 20, 40))),
        ("label_fail_noway_why.png", badge("No pair can be linked", 26, (250, 120, 140), (150, 30, 60))),
        # combo labels appear at twice their size: at most 236 wide, so 472 on screen
        ("label_combo_1.png", word("Good!", 46, mint, green, (30, 80, 20), COMBO_MAX)),
        ("label_combo_2.png", word("Great!", 46, sky, blue, (20, 60, 120), COMBO_MAX)),
        ("label_combo_3.png", word("Super!", 46, yellow, orange, brown, COMBO_MAX)),
        ("label_combo_4.png", word("Amazing!", 46, pink, berry, (100, 20, 40), COMBO_MAX)),
        # stands at the top centre of the status bar, in the row above the score and best figures
        ("label_new_record.png", ribbon_badge("New best!", 20, (255, 200, 40), (170, 90, 10))),
        ("word_ready.png", word("Ready", 72, sky, blue, (20, 60, 120))),
        ("word_go.png", word("Go!", 96, yellow, orange, brown)),
        ("word_combo.png", word("combo", 34, yellow, orange, brown)),
        ("label_award.png", badge("+30 s", 34, (120, 210, 80), (40, 120, 30))),
        ("label_good_luck.png", badge("Good luck!", 30, (96, 196, 240), (30, 110, 170))),
        ("burst_rays.png", rays(256)),
    ]


def particles():
    S = common.SCALE
    return [
        ("particle_yuanhua.png", glow_dot(32 * S, core=0.3, power=2.4)),  # a crisp spark, not a haze
        ("particle_star.png", star(48)),
        ("particle_dot.png", glow_dot(16 * S, core=0.3, power=1.2)),
    ]


def main():
    tex = common.res("tex")
    effect_rects = atlas.build(tex, "effect_tex", labels())
    parts = particles()
    particle_rects = atlas.build(tex, "particle_tex", parts, quantize=False)
    # the emitter lists name their own pictures, so each list also shows alone in the viewer
    parts[0][1].save(common.res("particle", "particle_yuanhua.png"), optimize=True)
    star(48).save(common.res("llk_par", "particle_path_star.png"), optimize=True)

    # The twice-size set, for screens that show the art at more than 1.5 pixels a unit: the
    # same frames at twice the size and at twice their places.
    sizes = {n: Image.open(os.path.join(tex, n)).size for n in ("effect_tex.png", "particle_tex.png")}
    common.SCALE = 2
    twin_tex = common.twice_res("tex")
    atlas.build_twin(twin_tex, "effect_tex", labels(), effect_rects, sizes["effect_tex.png"])
    parts = particles()
    atlas.build_twin(twin_tex, "particle_tex", parts, particle_rects, sizes["particle_tex.png"],
                     quantize=False)
    common.fit(parts[0][1], (64, 64)).save(common.twice_res("particle", "particle_yuanhua.png"), optimize=True)
    common.fit(star(48), (96, 96)).save(common.twice_res("llk_par", "particle_path_star.png"), optimize=True)
    common.SCALE = 1
    common.list_twins(["tex/effect_tex.png", "tex/particle_tex.png", "particle/particle_yuanhua.png",
                       "llk_par/particle_path_star.png"])


def rays(size):
    def draw(big, d, k):
        s = size * k
        c = s / 2
        for i in range(12):
            a0 = math.radians(i * 30 - 7)
            a1 = math.radians(i * 30 + 7)
            d.polygon([(c, c), (c + c * math.cos(a0), c + c * math.sin(a0)), (c + c * math.cos(a1), c + c * math.sin(a1))],
                      fill=(255, 240, 150, 255))
    im = common.supersample(size, size, draw)
    fade = glow_dot(size * common.SCALE, core=0.0, power=1.0).split()[3]
    a = Image.fromarray((np.array(im.split()[3], float) * np.array(fade, float) / 255).astype(np.uint8))
    im.putalpha(a)
    return im


if __name__ == "__main__":
    main()
