#!/usr/bin/python3
"""Draws the installer's stock pictures into resources/pictures/.

Run by hand when a picture should change; the outputs are committed so that
the build never needs PIL. Everything is drawn from fixed seeds and fixed
parameters, so running it twice gives the same files.

    /usr/bin/python3 resources/tools/make_pictures.py [--out DIR]
"""

import argparse
import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, os.pardir, "pictures")

CJK_FONTS = (
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
)
LATIN_FONTS = (
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
)


def first_font(paths, size):
    for path in paths:
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    return None


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def smooth_field(width, height, stops_x, stops_y=None):
    """A smooth RGB field: a few colour stops laid out on a small grid, then
    scaled up bicubically. No numpy here, so resizing does the blending."""
    cols = len(stops_x)
    small = Image.new("RGB", (cols, 1))
    for i, colour in enumerate(stops_x):
        small.putpixel((i, 0), colour)
    field = small.resize((width, height), Image.BICUBIC)
    if stops_y:
        rows = Image.new("RGB", (1, len(stops_y)))
        for j, colour in enumerate(stops_y):
            rows.putpixel((0, j), colour)
        field = ImageChops.multiply(field, rows.resize((width, height), Image.BICUBIC))
    return field


def header(path):
    w, h = 1920, 1200
    rng = random.Random(1920)

    # Base: deep navy on the left to teal on the right, darkening downwards.
    base = smooth_field(
        w, h,
        [(8, 22, 48), (10, 40, 74), (12, 74, 96), (18, 110, 118), (24, 132, 128)],
        [(255, 255, 255), (235, 240, 240), (170, 180, 185)],
    )

    # Large soft glows, drawn small and blurred, then screened on top.
    glow = Image.new("RGB", (w // 4, h // 4), (0, 0, 0))
    gd = ImageDraw.Draw(glow)
    for cx, cy, r, colour in (
        (380, 60, 150, (20, 120, 150)),
        (90, 250, 120, (30, 60, 130)),
        (250, 230, 90, (10, 90, 100)),
    ):
        gd.ellipse((cx - r, cy - r, cx + r, cy + r), fill=colour)
    glow = glow.filter(ImageFilter.GaussianBlur(40)).resize((w, h), Image.BICUBIC)
    img = ImageChops.screen(base, glow)

    # Flowing ribbons: wide translucent arcs give the picture some movement.
    ribbons = Image.new("L", (w, h), 0)
    rd = ImageDraw.Draw(ribbons)
    for k in range(5):
        top = 520 + k * 70
        rd.arc((-600 + k * 60, top, w + 700 - k * 40, top + 1400),
               start=190, end=340, fill=70 - k * 10, width=18 + k * 6)
    ribbons = ribbons.filter(ImageFilter.GaussianBlur(14))
    img = Image.composite(Image.new("RGB", (w, h), (150, 230, 230)), img, ribbons)

    # Bokeh: light discs of several sizes, blurred by size so the big ones
    # look out of focus and the small ones stay crisp.
    for blur, count, rmin, rmax, amax in ((22, 10, 70, 150, 55),
                                          (9, 22, 24, 60, 80),
                                          (3, 40, 5, 18, 120)):
        layer = Image.new("L", (w, h), 0)
        ld = ImageDraw.Draw(layer)
        for _ in range(count):
            r = rng.randint(rmin, rmax)
            # Keep the discs mostly on the right, away from where text goes.
            x = int(w * (0.35 + 0.65 * rng.random() ** 0.7))
            y = rng.randint(-r, h + r)
            ld.ellipse((x - r, y - r, x + r, y + r), fill=rng.randint(amax // 3, amax))
        layer = layer.filter(ImageFilter.GaussianBlur(blur))
        tint = Image.new("RGB", (w, h), (200, 245, 255))
        img = Image.composite(tint, img, layer)

    # Gentle vignette pulls the eye to the middle.
    vignette = Image.new("L", (w // 8, h // 8), 0)
    ImageDraw.Draw(vignette).ellipse((-30, -30, w // 8 + 30, h // 8 + 30), fill=255)
    vignette = vignette.filter(ImageFilter.GaussianBlur(25)).resize((w, h), Image.BICUBIC)
    img = Image.composite(img, Image.new("RGB", (w, h), (4, 12, 24)), vignette)

    img.save(path, "JPEG", quality=85, optimize=True, subsampling="4:2:0")


def finish(path):
    w, h = 400, 100
    s = 4  # draw the figure large and shrink it, for smooth edges
    figure = Image.new("RGBA", (100 * s, h * s), (255, 255, 255, 0))
    d = ImageDraw.Draw(figure)
    cx, cy, r = 50 * s, 50 * s, 38 * s
    d.ellipse((cx - r, cy - r, cx + r, cy + r), outline=(255, 255, 255, 255), width=6 * s)
    tick = [(31 * s, 51 * s), (45 * s, 64 * s), (70 * s, 37 * s)]
    d.line(tick, fill=(255, 255, 255, 255), width=7 * s, joint="curve")
    for x, y in (tick[0], tick[2]):
        rr = 7 * s // 2
        d.ellipse((x - rr, y - rr, x + rr, y + rr), fill=(255, 255, 255, 255))
    figure = figure.resize((100, h), Image.LANCZOS)

    img = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    img.alpha_composite(figure, (0, 0))

    font = first_font(CJK_FONTS, 50)
    text = "安装完成"
    if font is None:
        # No CJK font on this machine: say it in Latin rather than draw boxes.
        font = first_font(LATIN_FONTS, 34) or ImageFont.load_default()
        text = "Installation complete"
    d = ImageDraw.Draw(img)
    d.text((110, h // 2), text, font=font, fill=(255, 255, 255, 255), anchor="lm")
    img.save(path, "PNG", optimize=True)


def finish_header(path):
    w, h = 600, 300
    edge, middle = (92, 160, 235), (16, 64, 150)
    row = Image.new("RGB", (w, 1))
    for x in range(w):
        # Distance from the centre, eased so the dark band widens smoothly.
        t = abs(x - (w - 1) / 2) / ((w - 1) / 2)
        row.putpixel((x, 0), lerp(middle, edge, t * t * (3 - 2 * t)))
    img = row.resize((w, h), Image.NEAREST).convert("RGBA")
    # PIL writes RGBA as 8-bit truecolour with alpha, not interlaced.
    img.save(path, "PNG", optimize=True)


def icon(path):
    size, s = 48, 8
    big = Image.new("RGB", (size * s, size * s), (255, 255, 255))
    d = ImageDraw.Draw(big)
    d.rounded_rectangle((2 * s, 2 * s, 46 * s - 1, 46 * s - 1), radius=10 * s,
                        fill=(28, 100, 200))
    # A "Z" from three strokes, so it looks the same whatever fonts exist.
    white = (255, 255, 255)
    d.rectangle((14 * s, 13 * s, 34 * s, 17 * s), fill=white)
    d.rectangle((14 * s, 31 * s, 34 * s, 35 * s), fill=white)
    d.polygon([(29 * s, 17 * s), (34 * s, 17 * s), (19 * s, 31 * s), (14 * s, 31 * s)], fill=white)
    img = big.resize((size, size), Image.LANCZOS)
    img.save(path, "JPEG", quality=92, subsampling="4:4:4")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=DEFAULT_OUT, help="folder to write into")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    header(os.path.join(args.out, "header.jpg"))
    finish(os.path.join(args.out, "finish.png"))
    finish_header(os.path.join(args.out, "finish_header.png"))
    icon(os.path.join(args.out, "icon.jpg"))


if __name__ == "__main__":
    main()
