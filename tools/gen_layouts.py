"""Layout documents (our JSON node trees with timelines) of every screen, dialog and effect."""
import json

import common

UI = "tex/ui_tex.plist"
FX = "tex/effect_tex.plist"
SYM = "tex/symbol_tex.plist"
PAR = "tex/particle_tex.plist"
LOAD = "tex/loading_tex.plist"  # the loading panel's own frames (gen_ui.py)
F_TITLE = "fonts/font_title.fnt"
F_TEXT = "fonts/font_text.fnt"
F_NUM = "fonts/font_number.fnt"
# fonts are drawn at twice the design size
HALF = 0.5


def pic(frame, plist=UI):
    return {"frame": frame, "plist": plist}


def node(name, pos=(0, 0), size=None, children=(), **kw):
    n = {"name": name, "type": "node", "position": list(pos)}
    if size:
        n["size"] = list(size)
    n.update(kw)
    n["children"] = list(children)
    return n


def panel(name, pos, size, children=(), **kw):
    return dict(node(name, pos, size, children, **kw), type="panel")


def image(name, frame, pos, size, plist=UI, **kw):
    n = {"name": name, "type": "image", "frame": frame, "plist": plist, "position": list(pos), "size": list(size)}
    n.update(kw)
    return n


def sprite(name, frame, pos, plist=UI, **kw):
    n = {"name": name, "type": "sprite", "frame": frame, "plist": plist, "position": list(pos)}
    n.update(kw)
    return n


def button(name, look, pos, size, title=None, **kw):
    n = {"name": name, "type": "button", "normal": pic(look + ".png"), "pressed": pic(look + "_p.png"),
         "position": list(pos), "size": list(size)}
    if title:
        n["title"] = {"text": title, "font": F_TEXT, "color": [255, 255, 255]}
    n.update(kw)
    return n


def text(name, value, pos, font=F_TEXT, scale=HALF, **kw):
    n = {"name": name, "type": "text_bmfont", "font": font, "text": value, "position": list(pos), "scale": scale}
    n.update(kw)
    return n


def bar(name, pos, size, texture, percent=100, plist=UI):
    return {"name": name, "type": "loading_bar", "texture": pic(texture, plist), "percent": percent,
            "direction": "left", "position": list(pos), "size": list(size)}


def track(node_name, prop, *keys):
    return {"node": node_name, "property": prop,
            "keys": [dict({"frame": f, "value": v}, **({"ease": e} if e else {})) for f, v, e in keys]}


def doc(root, tracks=None, duration=None):
    d = {"version": 1, "root": root}
    if tracks is not None:
        d["timeline"] = {"duration": duration, "fps": 60, "tracks": tracks}
    return d


def save(name, d):
    with open(common.res(name), "w", encoding="utf-8") as f:
        json.dump(d, f, indent=1)
        f.write("\n")


def dim():
    # covers the tallest screen whatever the dialog's centring
    return image("sprite_dialog_back", "dim.png", (240, 400), (560, 2800), z=-1)


def dialog_box(title, height, children, ribbon="ribbon_title.png"):
    """A cream panel of 400 x height centred on the design screen, with a ribbon title."""
    return node("panel_dialog", (240, 400), (400, height), anchor=[0.5, 0.5], children=[
        image("sp_panel", "panel_dialog.png", (200, height / 2), (400, height)),
        image("sp_ribbon", ribbon, (200, height - 4), (320, 70)),
        text("label_title", title, (200, height), F_TITLE, 0.5),
    ] + children)


def pop_in(name, start, end, ease="out_back"):
    return track(name, "scale", (start, 0.0, ease), (end, 1.0, None))


def opening(extra=(), end=30):
    return [track("sprite_dialog_back", "opacity", (0, 0, None), (12, 255, None)),
            track("panel_dialog", "scale", (0, 0.3, "out_back"), (int(end * 0.6), 1.0, None))] + list(extra)


def loading():
    root = node("panel_loading", size=(480, 800), children=[
        node("logo", (240, 540), children=[
            sprite("sp_fruit_0", "f07.png", (-130, 70), SYM, scale=0.7, rotation=-12),
            sprite("sp_fruit_1", "f05.png", (0, 95), SYM, scale=0.8),
            sprite("sp_fruit_2", "f11.png", (130, 70), SYM, scale=0.7, rotation=12),
            text("label_logo", "Morvek", (0, 0), F_TITLE, 1.1),
            text("label_tagline", "link the fruit!", (0, -58), F_TEXT, 0.55),
        ]),
        text("label_loading", "Loading...", (240, 340), F_TEXT, 0.55),
        image("sp_bar_back", "loading_bar_back.png", (240, 300), (320, 30), LOAD),
        bar("loadingbar_percent", (240, 300), (320, 30), "loading_bar_fill.png", 0, LOAD),
        image("sp_oriad", "loading_ad_area.png", (240, 110), (320, 50), LOAD),
    ])
    save("csb_ui1/panel_loading.csb", doc(root))


def menu():
    buttons = [("button_play1", "btn_green", "Easy", 430), ("button_play2", "btn_orange", "Medium", 335),
               ("button_play3", "btn_berry", "Hard", 240)]
    root = node("panel_menu", size=(480, 800), children=[
        node("logo", (240, 610), children=[
            sprite("sp_fruit_0", "f07.png", (-140, 70), SYM, scale=0.75, rotation=-12),
            sprite("sp_fruit_1", "f05.png", (0, 100), SYM, scale=0.85),
            sprite("sp_fruit_2", "f11.png", (140, 70), SYM, scale=0.75, rotation=12),
            text("label_logo", "Morvek", (0, 0), F_TITLE, 1.2),
            text("label_tagline", "link the fruit!", (0, -62), F_TEXT, 0.6),
        ]),
    ] + [button(n, look, (240, y), (260, 76), title) for n, look, title, y in buttons] + [
        button("button_rate", "btn_rate", (180, 120), (72, 72)),
        button("button_rank", "btn_rank", (300, 120), (72, 72)),
        # moved to the top edge of the screen by the menu
        node("node_up", (0, 800), children=[
            button("button_music1", "btn_music_on", (350, -50), (64, 64)),
            button("button_music2", "btn_music_off", (350, -50), (64, 64), visible=False),
            button("button_sound1", "btn_sound_on", (430, -50), (64, 64)),
            button("button_sound2", "btn_sound_off", (430, -50), (64, 64), visible=False),
        ]),
    ])
    tracks = [track("logo", "scale", (0, 0.2, "out_back"), (30, 1.0, None)),
              track("logo", "opacity", (0, 0, None), (12, 255, None))]
    for i, (n, _, _, y) in enumerate(buttons):
        s = 8 + 6 * i
        tracks.append(track(n, "position", (0, [-200, y], None), (s, [-200, y], "out_back"), (s + 24, [240, y], None)))
    for n in ("button_rate", "button_rank"):
        tracks.append(track(n, "scale", (0, 0.0, None), (30, 0.0, "out_back"), (45, 1.0, None)))
    save("csb_ui1/panel_menu.csb", doc(root, tracks, 45))


def game():
    root = node("layer_game", size=(480, 800), children=[
        # the board panel moves panel_game down and panel_symbol up by the same spare height,
        # so the board's lowest row always starts 90 units above the screen's bottom
        node("panel_game", (0, 0), (480, 800), children=[
            panel("panel_symbol", (14, 90), (452, 590)),
        ]),
        # set to the screen's top edge by the game; its children hang below it. The centre of the
        # top row stays free: the new-record label stands there (240, 30 below the top edge)
        node("panel_up", (0, 800), (480, 0), z=2, children=[
            image("sp_status_back", "status_bar.png", (240, -56), (480, 112)),
            text("label_level_caption", "Level", (24, -29), F_TEXT, 0.42, anchor=[0, 0.5]),
            text("label_level", "1", (78, -29), F_NUM, 0.5, anchor=[0, 0.5]),
            button("button_pause", "btn_pause", (442, -28), (48, 48)),
            text("label_score_caption", "Score", (84, -68), F_TEXT, 0.42, anchor=[1, 0.5]),
            image("sp_score_plate", "plate_score.png", (158, -68), (136, 30)),
            text("label_score", "0", (158, -68), F_NUM, 0.46),
            text("label_max_caption", "Best", (300, -68), F_TEXT, 0.42, anchor=[1, 0.5]),
            image("sp_max_plate", "plate_score.png", (374, -68), (136, 30)),
            text("label_max", "0", (374, -68), F_NUM, 0.46),
            image("sp_time_back", "bar_back.png", (240, -94), (416, 18)),
            bar("progress_time", (240, -94), (416, 18), "bar_time.png", 100),
        ]),
    ])
    save("csb_ui1/layer_game.csb", doc(root))


def fail():
    root = node("dialog_fail", size=(480, 800), children=[dim(), dialog_box("Round over", 380, [
        sprite("sp_icon", "f07.png", (200, 260), SYM, scale=0.8),
        text("label_message", "Try this level again?", (200, 196), F_TEXT, 0.55, color=[150, 90, 50]),
        button("button_retry", "btn_green", (200, 120), (240, 70), "Retry"),
        button("button_home", "btn_blue", (200, 44), (240, 70), "Menu"),
    ])])
    tracks = opening([pop_in("sp_icon", 10, 30), pop_in("button_retry", 18, 34), pop_in("button_home", 24, 40)], 40)
    save("csb_ui1/dialog_fail.csb", doc(root, tracks, 40))


def pause():
    root = node("dialog_pause", size=(480, 800), children=[dim(), dialog_box("Paused", 380, [
        button("button_close", "btn_green", (200, 250), (260, 76), "Resume"),
        button("button_retry", "btn_retry", (80, 130), (72, 72)),
        button("button_home", "btn_home", (160, 130), (72, 72)),
        button("button_music", "btn_music_on", (240, 130), (72, 72)),
        button("button_music2", "btn_music_off", (240, 130), (72, 72), visible=False),
        button("button_sound", "btn_sound_on", (320, 130), (72, 72)),
        button("button_sound2", "btn_sound_off", (320, 130), (72, 72), visible=False),
    ] + [text("label_hint_" + word, word, (x, 80), F_TEXT, 0.36, color=[150, 90, 50])
         for word, x in (("retry", 80), ("menu", 160), ("music", 240), ("sound", 320))]), image("sp_oriad", "ad_area.png", (240, 150), (320, 50))])
    tracks = opening([pop_in("button_close", 10, 26)] +
                     [pop_in(n, 12 + 3 * i, 28 + i) for i, n in enumerate(
                         ["button_retry", "button_home", "button_music", "button_sound"])], 30)
    save("csb_ui1/dialog_pause.csb", doc(root, tracks, 30))


def rate():
    root = node("dialog_rate", size=(480, 800), children=[dim(), dialog_box("Enjoying it?", 380, [
        sprite("sp_star_0", "f52.png", (120, 270), SYM, scale=0.55, rotation=-10),
        sprite("sp_star_1", "f54.png", (200, 285), SYM, scale=0.65),
        sprite("sp_star_2", "f49.png", (280, 270), SYM, scale=0.55, rotation=10),
        text("label_message", "Tell us what you think!", (200, 206), F_TEXT, 0.52, color=[150, 90, 50]),
        button("button_like_it", "btn_berry", (200, 130), (240, 70), "Rate it"),
        button("button_suggest", "btn_blue", (200, 52), (240, 70), "Ideas?"),
        button("button_close", "btn_close", (384, 364), (60, 60)),
    ])])
    tracks = opening([pop_in("sp_star_1", 10, 30), pop_in("button_like_it", 18, 34), pop_in("button_suggest", 22, 38),
                      pop_in("button_close", 26, 40)], 40)
    save("csb_ui1/dialog_rate.csb", doc(root, tracks, 40))


def ad_gift():
    root = node("dialog_ad_gift", size=(480, 800), children=[dim(), dialog_box("", 420, [
        # the word and the number meet right of the ribbon's centre: "Level 1" to "Level 99" sit
        # in its middle
        text("label_level_caption", "Level", (222, 420), F_TITLE, 0.5, anchor=[1, 0.5]),
        text("label_level", "1", (238, 420), F_TITLE, 0.5, anchor=[0, 0.5]),
        # the gift box skeleton is added here at (0, -100)
        # the box, 150 tall, stands 100 below this point: clear of the ribbon and the gift button
        node("node_gift", (200, 312)),
        image("sp_award", "label_award.png", (200, 320), (150, 62), plist=FX),
        image("sp_default", "label_good_luck.png", (200, 250), (210, 58), plist=FX),
        button("button_gift", "btn_orange", (200, 140), (240, 70), "Open gift"),
        button("button_play", "btn_green", (200, 56), (260, 76), "Play"),
    ])])
    tracks = opening([pop_in("button_play", 12, 30), pop_in("button_gift", 8, 26)], 30)
    save("csb_ui1/ad_target/dialog_ad_gift.csb", doc(root, tracks, 30))


def lihe_effect():
    sparks = []
    tracks = [track("sp_rays", "scale", (0, 0.2, "out_cubic"), (30, 1.6, None)),
              track("sp_rays", "rotation", (0, 0, None), (40, 60, None)),
              track("sp_rays", "opacity", (0, 255, None), (20, 255, None), (40, 0, None))]
    import math
    for i in range(8):
        a = math.radians(i * 45 + 20)
        n = "sp_spark_%d" % i
        sparks.append(sprite(n, "particle_star.png", (0, 0), PAR, scale=0.8, color=[255, 196, 40]))
        tracks += [track(n, "position", (0, [0, 0], "out_cubic"), (32, [round(150 * math.cos(a)), round(150 * math.sin(a))], None)),
                   track(n, "opacity", (0, 255, None), (22, 255, None), (40, 0, None))]
    # it bursts on the cream dialog, where additive light would vanish: warm tints, normal blending
    root = node("effect_lihe", children=[sprite("sp_rays", "burst_rays.png", (0, 0), FX, color=[255, 176, 60])] + sparks)
    save("csb_ui1/ad_target/effect_lihe.csb", doc(root, tracks, 40))


def goon():
    root = node("dialog_goon", size=(480, 800), children=[dim(), dialog_box("Time's up!", 380, [
        sprite("sp_clock", "f49.png", (200, 272), SYM, scale=0.7),
        text("label_message", "Watch a video for +30 s?", (200, 200), F_TEXT, 0.5, color=[150, 90, 50]),
        button("button_video", "btn_green", (200, 124), (250, 72), "Watch"),
        button("button_close", "btn_berry", (200, 48), (250, 72), "No, thanks"),
        image("sp_rate_first", "label_good_luck.png", (200, 330), (180, 50), plist=FX, visible=False),
        image("sp_goon_rate", "label_award.png", (300, 330), (120, 50), plist=FX, visible=False),
        button("button_rate", "btn_rate", (60, 330), (56, 56), visible=False),
    ])])
    tracks = opening([pop_in("sp_clock", 8, 26), pop_in("button_video", 12, 28), pop_in("button_close", 16, 30)], 30)
    save("csb_ui1/ad_goon/dialog_goon.csb", doc(root, tracks, 30))


def readygo():
    root = node("effect_word_readygo", children=[
        sprite("sp_ready", "word_ready.png", (0, 0), FX, scale=0.0),
        sprite("sp_go", "word_go.png", (0, 0), FX, scale=0.0, visible=False),
    ])
    tracks = [track("sp_ready", "scale", (0, 0.0, "out_back"), (14, 1.0, None), (30, 1.05, "in_quad"), (38, 0.0, None)),
              track("sp_go", "visible", (0, False, None), (36, True, None)),
              track("sp_go", "scale", (36, 0.0, "out_back"), (50, 1.2, None), (66, 1.25, "in_quad"), (78, 1.8, None)),
              track("sp_go", "opacity", (36, 255, None), (66, 255, None), (78, 0, None))]
    save("csb_ui1/word/effect_word_readygo.csb", doc(root, tracks, 80))


def combo_times():
    root = node("effect_word_combo_times", children=[node("node_combo", children=[
        text("label_combo", "2", (-6, 0), F_NUM, 0.75, anchor=[1, 0.5]),
        sprite("sp_word_combo", "word_combo.png", (2, -2), FX, anchor=[0, 0.5]),
    ])])
    tracks = [track("node_combo", "scale", (0, 0.4, "out_back"), (12, 1.0, None)),
              track("node_combo", "position", (0, [0, 0], "out_quad"), (60, [0, 50], None))]
    save("csb_ui1/word/effect_word_combo_times.csb", doc(root, tracks, 60))


def frame_select():
    # loaded as a tree only, drawn in the 128-unit space of a selection frame
    root = node("effect_frame", children=[sprite("sp_frame_select", "frame_select.png", (0, 0), SYM)])
    tracks = [track("sp_frame_select", "scale", (0, 1.0, "in_out_sine"), (30, 1.08, "in_out_sine"), (60, 1.0, None))]
    save("csb_effect1/effect_frame.csb", doc(root, tracks, 60))


def main():
    loading()
    menu()
    game()
    fail()
    pause()
    rate()
    ad_gift()
    lihe_effect()
    goon()
    readygo()
    combo_times()
    frame_select()


if __name__ == "__main__":
    main()
