"""Reads our atlas property lists back (for previews and checks)."""
import os
import re
import xml.etree.ElementTree as ET

from PIL import Image


def _value(el):
    if el.tag == "dict":
        out, key = {}, None
        for child in el:
            if child.tag == "key":
                key = child.text
            else:
                out[key] = _value(child)
        return out
    if el.tag == "array":
        return [_value(c) for c in el]
    if el.tag in ("true", "false"):
        return el.tag == "true"
    if el.tag == "integer":
        return int(el.text)
    if el.tag == "real":
        return float(el.text)
    return el.text or ""


def read_plist(path):
    return _value(ET.parse(path).getroot()[0])


def nums(s):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", s)]


def load_frames(plist_path):
    """{frame name: RGBA image} of one atlas."""
    d = read_plist(plist_path)
    tex = Image.open(os.path.join(os.path.dirname(plist_path), d["metadata"]["textureFileName"])).convert("RGBA")
    out = {}
    for name, f in d["frames"].items():
        x, y, w, h = [int(v) for v in nums(f["frame"])]
        out[name] = tex.crop((x, y, x + w, y + h))
    return out
