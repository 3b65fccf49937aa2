"""Bitmap fonts of the layout texts (drawn at twice the design size; layouts scale them by 0.5)."""
import common
import bmfont

ASCII = "".join(chr(c) for c in range(32, 127))


def main():
    bmfont.build(common.res("fonts", "font_title.fnt"), common.FONT_BOLD, 64, ASCII, stroke=6, shadow=4)
    bmfont.build(common.res("fonts", "font_text.fnt"), common.FONT_BOLD, 40, ASCII,
                 fill=(255, 255, 255), outline=(120, 70, 30), stroke=4, shadow=3)
    bmfont.build(common.res("fonts", "font_number.fnt"), common.FONT_BOLD, 52, "0123456789+-:/x ", stroke=6, shadow=4)


if __name__ == "__main__":
    main()
