"""The sweep's drawings: pages drawn by ours, mutool and pdftoppm at one
resolution, their distances and region figures (bench_sweep compare), and
the draw verdicts (peer_sweep.py gives the rule); `summary` makes the
verdict of a step's pages against one peer for every step.
"""
import os
import shutil

from readers import distances, mutool_args, numbered, ours_read, poppler_args, ppm_pixels, run

NOISE_SHARE = 0.003
NOISE_MIN_PIXELS = 30
# A page is drawn again at the second resolution where ours is farther from
# both peers at the first than they are from each other by this many pixels.
DIFFERING_PIXELS = 4
# At the second resolution a page is also worse where its region figure
# reaches this many square points (about 7 by 7 points), however small a
# share of the page: an object ours draws otherwise than both peers, which
# agree there.
REGION_FLOOR_POINTS = 50


def draw_pass(tool, path, work, pages, dpi, clock, password, ours_draws=None):
    """The pages (a list) drawn at dpi by ours (unless given), mutool and
    pdftoppm, and their figures: the distances of each pair and the region
    figure (pixels at dpi)."""
    name = "%g" % dpi
    if ours_draws is None:
        again = ours_read(tool, path, os.path.join(work, "ours-" + name), ",".join(map(str, pages)) + ",", dpi, clock,
                          password)
        ours_draws = again["draws"]
    mu = os.path.join(work, "mu-" + name)
    pp = os.path.join(work, "pp-" + name)
    os.makedirs(mu)
    os.makedirs(pp)
    ranges = ",".join(map(str, pages)) if len(pages) < 50 else "1-%d" % max(pages)
    run(["mutool", "draw", "-q", "-r", name, "-c", "rgb", "-F", "ppm"] + mutool_args(password) +
        ["-o", os.path.join(mu, "%d.ppm"), path, ranges], clock)
    if len(pages) < 50:
        for p in pages:
            run(["pdftoppm", "-r", name, "-cropbox", "-f", str(p), "-l", str(p)] + poppler_args(password) +
                [path, os.path.join(pp, "p")], clock)
    else:
        run(["pdftoppm", "-r", name, "-cropbox", "-f", "1", "-l", str(max(pages))] + poppler_args(password) +
            [path, os.path.join(pp, "p")], clock)
    mu_pages = numbered(os.path.join(mu, "*.ppm"))
    pp_pages = numbered(os.path.join(pp, "*.ppm"))
    wanted = set(pages)
    shown = sorted(p for p in set(ours_draws) | set(mu_pages) | set(pp_pages) if p in wanted)
    rows = [[ours_draws.get(p, "-"), mu_pages.get(p, "-"), pp_pages.get(p, "-")] for p in shown]
    draw = []
    for p, row, d in zip(shown, rows, distances(tool, rows, clock)):
        pixels = max(ppm_pixels(x) for x in row if x != "-")
        draw.append({"page": p, "pixels": pixels, "have": [x != "-" for x in row], "dpi": dpi,
                     "om": d and d[0], "op": d and d[1], "mp": d and d[2],
                     "region": int(d[3]) if d and len(d) > 3 and d[3] is not None else None})
    for folder in (mu, pp):
        shutil.rmtree(folder, ignore_errors=True)
    return draw


def differing_pages(draw, bound):
    """The pages (at most `bound`, the largest excess first) where ours is
    farther from both peers than they are from each other at all."""
    found = []
    for page in draw:
        if page["have"][0] and None not in (page["om"], page["op"], page["mp"]):
            excess = (min(page["om"], page["op"]) - page["mp"]) * page["pixels"]
            if excess >= DIFFERING_PIXELS or (page["region"] or 0) > 0:
                found.append((-excess, page["page"]))
    return sorted(p for _, p in sorted(found)[:bound])


def noise_pixels(pixels):
    return max(NOISE_MIN_PIXELS, NOISE_SHARE * pixels)


def summary(worse, worse_figure, better, better_figure, differ, seen):
    """The verdict of a step's pages against one peer."""
    if worse:
        return "worse:" + worse_figure
    if better:
        return "better:" + better_figure
    if differ:
        return "differ:%dp" % differ
    return "same" if seen else "na"


def region_points(page):
    """The page's region figure in square points."""
    return (page.get("region") or 0) * (72.0 / page.get("dpi", 36)) ** 2


def draws_worse(page, noise, region_floor):
    """Whether ours is worse than both peers on the page: farther from both
    than they are from each other by more than the noise, or, with a floor,
    a region figure that reaches it."""
    if not page["have"][0] or None in (page["om"], page["op"], page["mp"]):
        return False
    excess = (min(page["om"], page["op"]) - page["mp"]) * page["pixels"]
    return excess > noise or (region_floor is not None and region_points(page) >= region_floor)


def draw_verdicts(pages, region_floor=None):
    """Per peer: pages where ours is worse, the pixel figure and the region
    figure of those pages (square points; `strokes` where it is 0: the
    difference is made of strokes and edges thinner than 3 pixels)."""
    result = {}
    # (peer, its image's index, the other peer's index); distances by pair
    for peer, mine, other in (("mutool", 1, 2), ("pdftoppm", 2, 1)):
        worse = better = differ = 0
        worse_px = better_px = 0
        region = 0.0
        for page in pages:
            have = page["have"]
            pixels = page["pixels"]
            noise = noise_pixels(pixels)
            d = {(0, 1): page["om"], (0, 2): page["op"], (1, 2): page["mp"]}
            dist = lambda i, j: d[(min(i, j), max(i, j))]
            if not have[0] and have[mine]:
                worse += 1
                worse_px += pixels
                region += pixels * (72.0 / page.get("dpi", 36)) ** 2
            elif have[0] and not have[mine]:
                better += 1
                better_px += pixels
            elif not have[0]:
                continue
            elif have[other] and None not in d.values():
                # the outlier is farther from both others than they are
                # from each other, by more than the noise
                ours_excess = (min(dist(0, 1), dist(0, 2)) - dist(1, 2)) * pixels
                peer_excess = (min(dist(mine, 0), dist(mine, other)) - dist(0, other)) * pixels
                if ours_excess > noise or draws_worse(page, noise, region_floor):
                    worse += 1
                    worse_px += max(0, int(ours_excess))
                    region += region_points(page)
                elif peer_excess > noise:
                    better += 1
                    better_px += int(peer_excess)
            elif dist(0, mine) is not None and dist(0, mine) * pixels > noise:
                differ += 1
        shown = "%dpt2" % round(region) if region >= 0.5 else "strokes"
        result[peer] = summary(worse, "%dp/%dpx/%s" % (worse, worse_px, shown), better,
                               "%dp/%dpx" % (better, better_px), differ, bool(pages))
    return result


def region_figure(record):
    """The largest region figure (square points) of a page drawn worse
    than by both peers, at either resolution."""
    figure = 0.0
    for step, floor in (("draw", None), ("draw100", REGION_FLOOR_POINTS)):
        for page in record.get(step) or []:
            if page.get("have", [False])[0] and None not in (page.get("om"), page.get("op"), page.get("mp")):
                if draws_worse(page, noise_pixels(page["pixels"]), floor):
                    figure = max(figure, region_points(page))
            elif not page.get("have", [True])[0] and any(page.get("have", [])[1:]):
                figure = max(figure, page["pixels"] * (72.0 / page.get("dpi", 36)) ** 2)
    return figure
