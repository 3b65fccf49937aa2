"""A small AngelCode BMFont (text format) writer on FreeType through Pillow's ImageFont."""
import os

from PIL import Image, ImageDraw, ImageFont

import atlas


def build(out_fnt, ttf, size, chars, fill=(255, 255, 255), outline=(90, 50, 20), stroke=3, shadow=2):
    """Writes out_fnt (.fnt) and its page PNG beside it; glyphs white-ish so nodes can tint them."""
    face = ImageFont.truetype(ttf, size)
    ascent, descent = face.getmetrics()
    pad = stroke + shadow + 1
    line_h = ascent + descent + 2 * pad
    glyphs = []
    for ch in chars:
        box = face.getbbox(ch, stroke_width=stroke)
        adv = face.getlength(ch)
        w = max(1, box[2] - box[0]) + 2 * pad
        h = max(1, box[3] - box[1]) + 2 * pad
        im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(im)
        if ch.strip():
            ox, oy = pad - box[0], pad - box[1]
            # shadow below, then outline, then fill
            sh = Image.new("RGBA", (w, h), (0, 0, 0, 0))
            ImageDraw.Draw(sh).text((ox, oy + shadow), ch, font=face, fill=outline + (150,), stroke_width=stroke,
                                    stroke_fill=outline + (150,))
            d.text((ox, oy), ch, font=face, fill=fill + (255,), stroke_width=stroke, stroke_fill=outline + (255,))
            sh.alpha_composite(im)
            im = sh
        glyphs.append((ch, im, box[0] - pad, box[1] - pad, adv))
    page, rects = atlas.pack([(str(ord(ch)), im) for ch, im, *_ in glyphs])
    base = os.path.splitext(os.path.basename(out_fnt))[0]
    page_name = base + ".png"
    os.makedirs(os.path.dirname(out_fnt), exist_ok=True)
    atlas.save_png(page, os.path.join(os.path.dirname(out_fnt), page_name), quantize=True)
    lines = ['info face="%s" size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
             'padding=0,0,0,0 spacing=1,1 outline=%d' % (base, size, stroke),
             "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (line_h, ascent + pad, page.width, page.height),
             'page id=0 file="%s"' % page_name,
             "chars count=%d" % len(glyphs)]
    for ch, im, xoff, yoff, adv in glyphs:
        x, y, w, h = rects[str(ord(ch))]
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15"
                     % (ord(ch), x, y, w, h, xoff, yoff + pad, round(adv), ))
    with open(out_fnt, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
