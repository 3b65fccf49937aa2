"""Buttons, panels, bars and small pictures of the layouts: tex/ui_tex.

Drawn at twice the design size; the layouts give each picture its design size, so they stay
sharp on screens up to 1080 wide."""
from PIL import Image, ImageDraw

import atlas
import common
import icons

K = 2  # pixels per design unit


def circle_button(colour, dark, icon, pressed=False):
    s = 72 * K

    def draw(big, d, k):
        S = s * k
        off = 4 * K * k if pressed else 0
        d.ellipse((2 * k, 8 * K * k, S - 2 * k, S - 2 * k), fill=(90, 50, 20, 90))
        d.ellipse((2 * k, off + 2 * k, S - 2 * k, S - 8 * K * k + off), fill=(255, 255, 255, 255))
        inset = 5 * K * k
        body = tuple(max(0, c - 30) for c in colour) if pressed else colour
        d.ellipse((inset, off + inset, S - inset, S - 8 * K * k + off - inset), fill=dark + (255,))
        d.ellipse((inset + 2 * K * k, off + inset, S - inset - 2 * K * k, S - 8 * K * k + off - inset - 4 * K * k), fill=body + (255,))
        d.ellipse((inset + 10 * K * k, off + inset + 4 * K * k, S - inset - 10 * K * k, off + S // 2 - 8 * K * k),
                  fill=common.mix(body, (255, 255, 255), 0.35))
        icons.draw_icon(d, icon, S / 2, off + (S - 8 * K * k) / 2, S * 0.42, cut=body + (255,))
    return common.supersample(s, s, draw)


def pill_button(w, h, colour, dark, pressed=False):
    W, Hh = w * K, h * K

    def draw(big, d, k):
        r = Hh * k // 2
        off = 4 * K * k if pressed else 0
        body = tuple(max(0, c - 30) for c in colour) if pressed else colour
        d.rounded_rectangle((0, 8 * K * k, W * k - 1, Hh * k - 1), r, fill=(90, 50, 20, 90))
        d.rounded_rectangle((0, off, W * k - 1, Hh * k - 1 - 8 * K * k + off), r, fill=(255, 255, 255, 255))
        i = 4 * K * k
        d.rounded_rectangle((i, off + i, W * k - 1 - i, Hh * k - 1 - 8 * K * k + off - i), r - i, fill=dark + (255,))
        d.rounded_rectangle((i, off + i, W * k - 1 - i, Hh * k - 1 - 12 * K * k + off - i), r - i, fill=body + (255,))
        hl = common.mix(body, (255, 255, 255), 0.35)
        d.rounded_rectangle((i + 14 * K * k, off + i + 4 * K * k, W * k - 1 - i - 14 * K * k, off + (Hh * k) // 2 - 6 * K * k),
                            r // 2, fill=hl)
    return common.supersample(W, Hh, draw)


def panel(w, h, fill=common.CREAM, border=common.WOOD, radius=34):
    W, Hh = w * K, h * K

    def draw(big, d, k):
        d.rounded_rectangle((0, 10 * k, W * k - 1, Hh * k - 1), radius * K * k, fill=(70, 40, 15, 90))
        d.rounded_rectangle((0, 0, W * k - 1, Hh * k - 1 - 8 * k), radius * K * k, fill=common.WOOD_DARK + (255,))
        b = 5 * K * k
        d.rounded_rectangle((b, b, W * k - 1 - b, Hh * k - 1 - 8 * k - b), (radius - 5) * K * k, fill=border + (255,))
        b2 = 12 * K * k
        d.rounded_rectangle((b2, b2, W * k - 1 - b2, Hh * k - 1 - 8 * k - b2), (radius - 12) * K * k, fill=fill + (255,))
    return common.supersample(W, Hh, draw)


def ribbon(w, h, colour, dark):
    W, Hh = w * K, h * K

    def draw(big, d, k):
        t = 14 * K * k
        d.polygon([(0, t), (t * 2, t), (t * 2, Hh * k - 1), (t, Hh * k - t // 2), (0, Hh * k - 1)], fill=dark + (255,))
        d.polygon([(W * k - 1, t), (W * k - 1 - 2 * t, t), (W * k - 1 - 2 * t, Hh * k - 1), (W * k - 1 - t, Hh * k - t // 2),
                   (W * k - 1, Hh * k - 1)], fill=dark + (255,))
        d.rounded_rectangle((t, 0, W * k - 1 - t, Hh * k - 1 - t // 2), 10 * K * k, fill=colour + (255,))
        d.rounded_rectangle((t + 6 * K * k, 5 * K * k, W * k - 1 - t - 6 * K * k, Hh * k // 3), 8 * K * k,
                            fill=common.mix(colour, (255, 255, 255), 0.3))
    return common.supersample(W, Hh, draw)


def bar(w, h, colour, dark, back=False):
    W, Hh = w * K, h * K

    def draw(big, d, k):
        r = Hh * k // 2
        if back:
            d.rounded_rectangle((0, 0, W * k - 1, Hh * k - 1), r, fill=common.WOOD_DARK + (255,))
            i = 3 * K * k
            d.rounded_rectangle((i, i, W * k - 1 - i, Hh * k - 1 - i), r - i, fill=(120, 84, 50, 255))
        else:
            i = 5 * K * k
            d.rounded_rectangle((i, i, W * k - 1 - i, Hh * k - 1 - i), r - i, fill=dark + (255,))
            d.rounded_rectangle((i, i, W * k - 1 - i, Hh * k - 1 - i - 3 * K * k), r - i, fill=colour + (255,))
            d.rounded_rectangle((i + 6 * K * k, i + 2 * K * k, W * k - 1 - i - 6 * K * k, Hh * k // 2 - K * k), r // 3,
                                fill=common.mix(colour, (255, 255, 255), 0.4))
    return common.supersample(W, Hh, draw)


def status_bar():
    W, Hh = 480 * K, 112 * K

    def draw(big, d, k):
        d.rounded_rectangle((-40 * k, -60 * k, W * k + 40 * k, Hh * k - 1), 36 * K * k, fill=(70, 40, 15, 80))
        d.rounded_rectangle((-40 * k, -60 * k, W * k + 40 * k, Hh * k - 1 - 8 * k), 36 * K * k, fill=common.WOOD_DARK + (255,))
        d.rounded_rectangle((-40 * k, -60 * k, W * k + 40 * k, Hh * k - 1 - 8 * k - 5 * K * k), 32 * K * k, fill=common.WOOD + (255,))
        d.rounded_rectangle((-40 * k, -60 * k, W * k + 40 * k, Hh * k - 1 - 8 * k - 11 * K * k), 28 * K * k, fill=common.CREAM + (255,))
    return common.supersample(W, Hh, draw)


def score_plate(w, h):
    W, Hh = w * K, h * K

    def draw(big, d, k):
        d.rounded_rectangle((0, 0, W * k - 1, Hh * k - 1), Hh * k // 2, fill=(222, 190, 140, 255))
        d.rounded_rectangle((2 * K * k, 2 * K * k, W * k - 1 - 2 * K * k, Hh * k - 1 - 2 * K * k), Hh * k // 2 - 2 * K * k,
                            fill=(255, 250, 236, 255))
    return common.supersample(W, Hh, draw)


def ad_area():
    im = Image.new("RGBA", (16, 16), (255, 255, 255, 0))
    return im


# Frames of the loading panel's atlas and the ui_tex frames they copy.
LOADING_FRAMES = {"loading_bar_back.png": "bar_back.png", "loading_bar_fill.png": "bar_load.png",
                  "loading_ad_area.png": "ad_area.png"}


def main():
    frames = []
    blue, blue_d = common.SKY, common.SKY_DARK
    green, green_d = common.GREEN, common.GREEN_DARK
    orange, orange_d = common.ORANGE, common.ORANGE_DARK
    berry, berry_d = common.BERRY, common.BERRY_DARK
    for name, col, dark, icon in (
        ("btn_pause", orange, orange_d, "pause"), ("btn_home", blue, blue_d, "home"),
        ("btn_retry", green, green_d, "retry"), ("btn_close", berry, berry_d, "close"),
        ("btn_resume", green, green_d, "play"),
        ("btn_music_on", orange, orange_d, "music"), ("btn_music_off", (170, 160, 150), (110, 100, 90), "music_off"),
        ("btn_sound_on", orange, orange_d, "sound"), ("btn_sound_off", (170, 160, 150), (110, 100, 90), "sound_off"),
        ("btn_rate", (255, 190, 30), (190, 120, 10), "star"), ("btn_rank", blue, blue_d, "rank"),
        ("btn_mail", blue, blue_d, "mail"), ("btn_like", berry, berry_d, "heart"),
        ("btn_video", green, green_d, "video"),
    ):
        frames.append((name + ".png", circle_button(col, dark, icon)))
        frames.append((name + "_p.png", circle_button(col, dark, icon, pressed=True)))
    for name, col, dark in (("btn_green", green, green_d), ("btn_orange", orange, orange_d),
                            ("btn_blue", blue, blue_d), ("btn_berry", berry, berry_d)):
        frames.append((name + ".png", pill_button(260, 76, col, dark)))
        frames.append((name + "_p.png", pill_button(260, 76, col, dark, pressed=True)))
    frames.append(("panel_dialog.png", panel(400, 440)))
    frames.append(("panel_small.png", panel(400, 300)))
    frames.append(("ribbon_title.png", ribbon(320, 70, berry, berry_d)))
    frames.append(("ribbon_green.png", ribbon(320, 70, green, green_d)))
    frames.append(("status_bar.png", status_bar()))
    frames.append(("plate_score.png", score_plate(150, 40)))
    frames.append(("bar_back.png", bar(300, 30, None, None, back=True)))
    frames.append(("bar_time.png", bar(300, 30, (120, 210, 80), (60, 140, 40))))
    frames.append(("bar_load.png", bar(300, 30, (255, 170, 50), (200, 100, 20))))
    frames.append(("dim.png", Image.new("RGBA", (8, 8), (30, 20, 10, 150))))
    frames.append(("ad_area.png", ad_area()))
    rects = atlas.build(common.res("tex"), "ui_tex", frames)
    # The loading panel shows only these: with their own small atlas the first frame needs no
    # ui_tex, which the menu's preload then decodes behind the loading bar.
    atlas.build_subset(common.res("tex"), "loading_tex", "ui_tex", rects, LOADING_FRAMES)


if __name__ == "__main__":
    main()
