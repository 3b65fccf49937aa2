"""White vector icons for the round buttons, drawn on a k-times canvas of side s."""
import math


def _poly(d, pts, fill):
    d.polygon([(round(x), round(y)) for x, y in pts], fill=fill)


def draw_icon(d, name, cx, cy, s, fill=(255, 255, 255, 255), cut=(0, 0, 0, 0)):
    u = s / 100.0  # icon drawn in a 100-unit box centred on (cx, cy)

    def P(x, y):
        return (cx + (x - 50) * u, cy + (y - 50) * u)

    def rect(x0, y0, x1, y1, r=0):
        d.rounded_rectangle((*P(x0, y0), *P(x1, y1)), r * u, fill=fill)

    def line(pts, w):
        d.line([P(*p) for p in pts], fill=fill, width=max(1, int(w * u)), joint="curve")
        for p in (pts[0], pts[-1]):
            x, y = P(*p)
            d.ellipse((x - w * u / 2, y - w * u / 2, x + w * u / 2, y + w * u / 2), fill=fill)

    if name == "pause":
        rect(26, 18, 44, 82, 6)
        rect(56, 18, 74, 82, 6)
    elif name == "play":
        _poly(d, [P(30, 16), P(30, 84), P(84, 50)], fill)
    elif name == "close":
        line([(24, 24), (76, 76)], 16)
        line([(76, 24), (24, 76)], 16)
    elif name == "home":
        _poly(d, [P(50, 12), P(90, 48), P(78, 48), P(78, 86), P(22, 86), P(22, 48), P(10, 48)], fill)
    elif name == "retry":
        pts = [(50 + 30 * math.cos(math.radians(a)), 52 + 30 * math.sin(math.radians(a))) for a in range(-60, 215, 8)]
        line(pts, 13)
        ax, ay = pts[0]
        _poly(d, [P(ax - 18, ay - 12), P(ax + 14, ay - 20), P(ax + 6, ay + 14)], fill)
    elif name in ("music", "music_off"):
        rect(38, 18, 46, 72)
        _poly(d, [P(38, 14), P(80, 6), P(80, 22), P(46, 30)], fill)
        rect(72, 10, 80, 62)
        for x, y in ((32, 74), (66, 64)):
            d.ellipse((*P(x - 13, y - 10), *P(x + 13, y + 10)), fill=fill)
    elif name in ("sound", "sound_off"):
        _poly(d, [P(14, 38), P(32, 38), P(54, 18), P(54, 82), P(32, 62), P(14, 62)], fill)
        if name == "sound":
            for r in (18, 32):
                d.arc((*P(54 - r, 50 - r), *P(54 + r, 50 + r)), -50, 50, fill=fill, width=int(8 * u))
    elif name == "star":
        pts = []
        for i in range(10):
            r = 44 if i % 2 == 0 else 19
            a = math.radians(-90 + 36 * i)
            pts.append(P(50 + r * math.cos(a), 54 + r * math.sin(a)))
        _poly(d, pts, fill)
    elif name == "rank":
        rect(14, 48, 38, 86, 4)
        rect(38, 24, 62, 86, 4)
        rect(62, 60, 86, 86, 4)
    elif name == "video":
        rect(10, 22, 90, 78, 12)
        _poly(d, [P(40, 34), P(40, 66), P(66, 50)], cut)
    elif name == "mail":
        rect(10, 24, 90, 78, 8)
        d.line([P(14, 28), P(50, 56), P(86, 28)], fill=cut, width=int(8 * u))
    elif name == "heart":
        d.ellipse((*P(12, 18), *P(52, 58)), fill=fill)
        d.ellipse((*P(48, 18), *P(88, 58)), fill=fill)
        _poly(d, [P(14, 46), P(86, 46), P(50, 88)], fill)
    if name.endswith("_off"):
        line([(18, 18), (82, 82)], 12)
