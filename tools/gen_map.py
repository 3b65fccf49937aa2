"""Board pieces: the two cell tiles, outer and inner corners and edge lines of the wooden rim
around any board shape, and the transparent container frame: tex/map_tex.

Every rim piece is drawn from one rule, the distance to the board's cells, so corners and
lines meet with the same width wherever they join and at every scale."""
import numpy as np
from PIL import Image

import atlas
import common

N = 128
H = 64  # half a cell: the point where four quarters of neighbouring positions meet
RIM = 20  # rim width outside the cell edge, in 128-unit cells
INF = 10 ** 6

# Quarters in image coordinates (x right, y down): rectangles (x0, y0, x1, y1).
TL, TR, BL, BR = (0, 0, H, H), (H, 0, N, H), (0, H, H, N), (H, H, N, N)

# name: (cells the piece borders, area the piece may paint)
PIECES = {
    # outer corners sit on a playable cell; the cell is the one quarter inside the picture
    "map_bar_outer_0.png": ([BR], None),
    "map_bar_outer_3.png": ([TR], None),
    "map_bar_outer_2.png": ([TL], None),
    "map_bar_outer_1.png": ([BL], None),
    # inner corners sit on an empty position between two cells; they paint only its own quarter
    "map_bar_inner_0.png": ([BL, TR], BR),
    "map_bar_inner_3.png": ([TL, BR], TR),
    "map_bar_inner_2.png": ([TR, BL], TL),
    "map_bar_inner_1.png": ([BR, TL], BL),
    # edge lines lie wholly outside their cell, the edge being one side of the picture
    "map_bar_line_0.png": ([(N, -INF, INF, INF)], None),   # west edge: cell to the right
    "map_bar_line_1.png": ([(-INF, N, INF, INF)], None),   # north edge: cell below
    "map_bar_line_2.png": ([(-INF, -INF, 0, INF)], None),  # east edge: cell to the left
    "map_bar_line_3.png": ([(-INF, -INF, INF, 0)], None),  # south edge: cell above
}


def distance_to_rects(rects, size=N):
    c = np.arange(size) + 0.5
    xs, ys = np.meshgrid(c, c)
    d = np.full((size, size), np.inf)
    inside = np.zeros((size, size), bool)
    for x0, y0, x1, y1 in rects:
        dx = np.maximum(np.maximum(x0 - xs, 0), xs - x1)
        dy = np.maximum(np.maximum(y0 - ys, 0), ys - y1)
        d = np.minimum(d, np.hypot(dx, dy))
        inside |= (xs >= x0) & (xs < x1) & (ys >= y0) & (ys < y1)
    return d, inside


def rim_colour(d):
    """Colour and alpha of the rim by distance from the cell edge (0 at the edge)."""
    stops = [  # distance, colour
        (0.0, (120, 70, 30)), (2.5, (120, 70, 30)), (3.0, (236, 170, 96)), (7.0, (226, 156, 84)),
        (14.0, (196, 120, 56)), (16.5, (150, 88, 38)), (17.0, (110, 62, 26)), (RIM, (110, 62, 26)),
    ]
    ds = np.array([s[0] for s in stops])
    rgb = np.stack([np.interp(d, ds, [s[1][k] for s in stops]) for k in range(3)], axis=-1)
    alpha = np.clip(RIM + 0.5 - d, 0, 1)  # one anti-aliased pixel at the outer edge
    return rgb, alpha


def rim_piece(cells, area):
    d, inside = distance_to_rects(cells)
    rgb, alpha = rim_colour(d)
    alpha[inside] = 0
    if area is not None:
        _, own = distance_to_rects([area])
        alpha[~own] = 0
    out = np.dstack([rgb, alpha * 255]).round().astype(np.uint8)
    return Image.fromarray(out, "RGBA")


def cell_tile(base, light):
    """A full, opaque grass tile: neighbours join without a gap, the checkerboard gives rhythm."""
    y = np.arange(N)[:, None] / (N - 1)
    x = np.arange(N)[None, :] / (N - 1)
    t = np.clip(0.55 * (1 - y) + 0.15 * (1 - x), 0, 1)
    rgb = np.stack([base[k] + (light[k] - base[k]) * t for k in range(3)], axis=-1)
    # soft inner edge so each square reads as a tile, but no hard grid line
    edge = np.minimum(np.minimum(x, 1 - x), np.minimum(y, 1 - y)) * (N - 1)
    shade = np.clip((6 - edge) / 6, 0, 1)[..., None] * 0.06
    rgb = rgb * (1 - shade)
    out = np.dstack([rgb, np.full((N, N), 255.0)]).round().astype(np.uint8)
    return Image.fromarray(out, "RGBA")


def main():
    frames = [
        ("map_cell_1.png", cell_tile((206, 232, 156), (222, 242, 178))),
        ("map_cell_2.png", cell_tile((226, 244, 186), (240, 250, 208))),
        ("batch_back_128.png", Image.new("RGBA", (N, N), (0, 0, 0, 0))),
    ]
    frames += [(name, rim_piece(cells, area)) for name, (cells, area) in PIECES.items()]
    # tiles are drawn with nearest filtering and touch each other: copy their edges outward
    atlas.build(common.res("tex"), "map_tex", frames, extrude=True)


if __name__ == "__main__":
    main()
