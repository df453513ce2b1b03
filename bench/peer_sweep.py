#!/usr/bin/env python3
"""Reads every PDF file of a folder with the library, through the C interface
of a Release build (bench_sweep), beside the peers, and gives per file and
step a verdict: how ours compares with each peer's reading of the same file.
bench/peer-sweep.sh runs it; bench/README.md says how to read its output.

Steps and what each compares:
  open       our page count beside qpdf's, mutool's and pdfinfo's
  draw       every page up to PAGES at DPI beside `mutool draw -c rgb` and
             `pdftoppm -cropbox` (render rule below)
  draw100    the pages that differ at DPI (ours farther from both peers than
             they are from each other by DIFFERING_PIXELS or more; at most
             SECOND_PAGES, the largest first) drawn again at SECOND_DPI;
             there a page is worse also where its region figure reaches
             REGION_FLOOR_POINTS, so that small objects count
  text       every page's words beside pdftotext's and mutool's
  save, copy-new, copy-self
             the file saved to a new file, every page copied into a new
             document, every page appended to the document itself, each
             saved; every output read by qpdf --check, pdfinfo, mutool and
             pdftotext beside their reading of the source (pages, words,
             qpdf's verdict; qpdf's cell is worse also where the output
             holds more reference faults than the source, peer-sweep/
             reach.py) and reopened by us: pages, each page's text,
             page 1 (and for copy-self the copy of page 1) drawn beside our
             drawing of the source.
  encrypt    the file saved encrypted (AES, 128-bit key, a user password),
             read as the outputs above with that password; qpdf's cell is
             worse where the output opens without it
  inplace    a copy edited and saved in place (QVTDocSave): its title set,
             page 1 turned by 90 degrees and given a square annotation, a
             word added to the last page; read as the outputs above, and
             also: pdfinfo's title and page 1's rotation, mutool's rotation
             of page 1 (each beside its reading of the source, turned), the
             word on the last page for pdftotext, mutool and ours, and our
             reopen's title and rotation (not its drawing: the page is
             turned). An edit the library refuses (such as 3020 on a page
             whose content breaks off) is no longer expected and is told in
             the notes; a failed save is worse for every peer
  delete, delete-inplace, fill
             page 2 deleted deep and saved in full, checked for the objects
             a kept page reaches and those only page 2 reached; page 1 of a
             copy deleted so and saved in place, checked alike; the first
             text box filled and read back (peer-sweep/edits.py)

A file is opened with its user password from the password files (file TAB
password), given to ours (QVT_SWEEP_PASSWORD) and to each peer; a file whose
password is not known (ours says 3026) is read no further, its cells
`na:password`.

Render rule: the distance of two drawings of a page is the share of pixels
without a match within one pixel in the other drawing (a match is within 32
on every channel), counted both ways, the larger share. A page of ours
differs (is worse) where its distance to each peer exceeds the peers'
distance to each other by more than NOISE_PIXELS (0.3 % of the page's
pixels, at least 30 pixels): the outlier of the three is the one that is
worse. A peer that draws nothing where ours and the other draw is worse.
The region figure of a page: the pixels where ours differs from both peers
while they agree, after an opening by a 3 x 3 square (bench_sweep compare),
in square points; a worse cell whose pages' region figure is 0 is marked
`strokes` (one-pixel strokes and glyph edges), and the list of files worse
than every peer is ordered by the figure (strokes last).

Page counts: qpdf --show-npages, `mutool pages` (the pages it gathers
information of) and pdfinfo, 30 seconds each.

Text rule: the peers read the file without its pages' /Annots (made by
peer-sweep/strip-annots.js through `mutool run`, widgets alike whether or
not the document has a form), for our text is the
page content's; words are runs of characters between white space, NFKC-folded;
a reader lacks a word where the word is not part of its page text (white
space taken out), so that readers which split words differently agree
(INCREMENT is read as GREEK CAPITAL DELTA: glyph names give either). Ours
is worse than peer X by the words of X that the third reader (the judge)
has and ours lacks; better by those of ours that the judge has and X lacks;
a figure within max(2, 1 % of the page's words) is noise. A page whose
resources name a form XObject and whose words ours lacks is "differ": what
a form draws is not among a page's text objects.

Verdicts: same, better, worse (with the figure: pages, words, pixels),
differ (ours and the peer differ and the third reader sides with neither, or
there is none: the peers disagree) and na (nothing to compare: no reader
reads the file).
"""
import argparse
import concurrent.futures
import glob
import json
import os
import re
import shutil
import sys
import tempfile
import time
import unicodedata

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "peer-sweep"))
from readers import (Clock, distances, mutool_count, mutool_pages, mutool_rotation, ours_env, ours_read,  # noqa: E402
                     pdfinfo_pages, pdfinfo_title_rotation, pdftotext_pages, ppm_pixels, qpdf_args, qpdf_check,
                     qpdf_pages, read_passwords, run)
import edits  # noqa: E402
import reach  # noqa: E402
from drawing import (REGION_FLOOR_POINTS, differing_pages, draw_pass, draw_verdicts, region_figure,  # noqa: E402
                     summary)

WORD_NOISE_SHARE = 0.01
WORD_NOISE_MIN = 2
# Our reopened output beside our drawing of the source: they come from one
# renderer, so a few pixels already are a change.
SELF_NOISE_SHARE = 0.0002
SELF_NOISE_MIN_PIXELS = 20

OUTPUT_PEERS = ("qpdf", "pdfinfo", "mutool", "pdftotext", "ours")
STEPS = ("open", "draw", "draw100", "text", "save", "copy-new", "copy-self", "delete", "fill", "encrypt", "inplace",
         "delete-inplace")
# The output steps, read back by the peers as a whole file.
OUTPUT_STEPS = ("save", "copy-new", "copy-self", "encrypt", "inplace")
PEERS = {
    "open": ("qpdf", "mutool", "pdfinfo"),
    "draw": ("mutool", "pdftoppm"),
    "draw100": ("mutool", "pdftoppm"),
    "text": ("pdftotext", "mutool"),
    "save": OUTPUT_PEERS,
    "copy-new": OUTPUT_PEERS,
    "copy-self": OUTPUT_PEERS,
    "delete": edits.PEERS["delete"],
    "fill": edits.PEERS["fill"],
    "encrypt": OUTPUT_PEERS,
    "inplace": OUTPUT_PEERS,
    "delete-inplace": edits.PEERS["delete-inplace"],
}
COLUMNS = [(step, peer) for step in STEPS for peer in PEERS[step]]
STRIP_ANNOTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "peer-sweep", "strip-annots.js")
RANK = {"worse": 0, "differ": 1, "na": 2, "same": 2, "better": 3}



# ---- words ---------------------------------------------------------------

# Characters that glyph names give one reader and another reader another:
# INCREMENT and GREEK CAPITAL DELTA ("Delta"), which NFKC keeps apart.
FOLDS = str.maketrans({"\u2206": "\u0394", "\u00ad": None})


def fold(text):
    return unicodedata.normalize("NFKC", text or "").translate(FOLDS)


def words(text):
    return {w for w in fold(text).split() if any(c.isalnum() for c in w) and "\ufffd" not in w}


def joined(text):
    return "".join(fold(text).split())


def lacking(have, judge, lacker):
    """The words of `have` that the judge's text holds and the lacker's does not."""
    return sum(1 for w in have if (judge is None or w in judge) and w not in lacker)


def word_noise(count):
    return max(WORD_NOISE_MIN, int(WORD_NOISE_SHARE * count))


# ---- one file ------------------------------------------------------------

def sweep_file(path, out_dir, cfg):
    name = os.path.basename(path)
    work = tempfile.mkdtemp(prefix=re.sub(r"\W", "_", name)[:40] + "-", dir=os.path.join(out_dir, "work"))
    clock = Clock(cfg.timeout)
    started = time.monotonic()
    record = {"file": name}
    try:
        sweep_into(record, path, work, cfg, clock)
    except Exception as error:  # one file's failure never stops the sweep
        record["crash"] = "%s: %s" % (type(error).__name__, error)
    record["seconds"] = round(time.monotonic() - started, 1)
    record["timed_out"] = clock.left() <= 1
    if cfg.keep:
        record["work"] = work
    else:
        shutil.rmtree(work, ignore_errors=True)
    with open(os.path.join(out_dir, "files", name + ".json"), "w") as f:
        json.dump(record, f, indent=0, sort_keys=True)
    return record


def page_words(texts):
    return {p: words(t) for p, t in enumerate(texts or [], 1)}


def sweep_into(record, path, work, cfg, clock):
    tool, dpi, count = cfg.tool, cfg.dpi, cfg.pages
    password = cfg.passwords.get(os.path.basename(path))
    record["password"] = password is not None
    ours = ours_read(tool, path, os.path.join(work, "src"), str(count), dpi, clock, password)
    if ours["pages"] is None and ours["error"] and ours["error"].startswith("3026 "):
        # a user password that is not known: nothing of the file is read
        record["password_unknown"] = True
        return
    pt = pdftotext_pages(path, work, clock, password)
    mt = mutool_pages(path, work, clock, password)
    record["open"] = {"ours": ours["pages"], "ours_error": ours["error"], "qpdf": qpdf_pages(path, clock, password),
                      "mutool": mutool_count(path, clock, password), "pdfinfo": pdfinfo_pages(path, clock, password),
                      "qpdf_check": qpdf_check(path, clock, password), "ours_failed": ours["failed"][:5]}
    # Every page up to the bound, then the pages that differ at a second
    # resolution, so that small objects show.
    drawn = list(range(1, min(count, max([ours["pages"] or 0, record["open"]["mutool"] or 0,
                                          record["open"]["pdfinfo"] or 0])) + 1))
    record["draw"] = draw_pass(tool, path, work, drawn, dpi, clock, password, ours["draws"]) if drawn else []
    again = differing_pages(record["draw"], cfg.second_pages)
    record["draw100"] = draw_pass(tool, path, work, again, cfg.second_dpi, clock, password) if again else []
    for name in glob.glob(os.path.join(work, "src", "draw-*.ppm")):
        if not name.endswith("/draw-1.ppm"):
            os.remove(name)
    # Text of every page: the library's text objects are the page content's,
    # so the peers read the file without its annotations and widgets where
    # any page has some (whether or not the document has a form).
    ours_texts = [ours["texts"].get(p) for p in range(1, (ours["pages"] or 0) + 1)]
    content_pt, content_mt = pt, mt
    stripped = os.path.join(work, "content.pdf")
    status, out, _ = run(["mutool", "run", STRIP_ANNOTS, path, stripped] + ([password] if password else []), clock)
    found = re.search(r"^stripped (\d+)", out, re.M)
    record["annots"] = ours["annots"]
    record["annot_pages"] = int(found.group(1)) if status == 0 and found else None
    if record["annot_pages"] and os.path.exists(stripped):
        content_pt = pdftotext_pages(stripped, work, clock)
        content_mt = mutool_pages(stripped, work, clock)
    elif record["annot_pages"] is None and ours["annots"]:
        record["annots_kept"] = True
    record["text"] = text_figures(ours_texts, content_pt, content_mt)
    lacking_pages = [row["page"] for row in record["text"]
                     if any(row.get("ours_lacks_" + peer, 0) > word_noise(row["words"].get(peer) or 0)
                            for peer in PEERS["text"])]
    if lacking_pages:
        forms = form_pages(path, clock, password)
        for row in record["text"]:
            row["forms"] = row["page"] in forms
    # Outputs.
    src = {"ours_pages": ours["pages"], "ours_texts": ours_texts, "ours_draw1": ours["draws"].get(1),
           "pt": pt, "mt": mt, "pdfinfo": record["open"]["pdfinfo"], "qpdf_check": record["open"]["qpdf_check"],
           "password": password}
    for step in OUTPUT_STEPS:
        record[step] = output_figures(step, path, work, src, cfg, clock) if ours["pages"] is not None else None
    if ours["pages"] is not None:
        record["delete"] = edits.delete_figures(tool, path, work, ours["pages"], password, clock)
        record["fill"] = edits.fill_figures(tool, path, work, password, clock)
        record["delete-inplace"] = edits.delete_figures(tool, path, work, ours["pages"], password, clock,
                                                        "delete-inplace")


def form_pages(path, clock, password=None):
    """The pages (from 1) whose resources name a form XObject, as qpdf reads
    the file: what such a form draws is not among a page's text objects."""
    status, out, _ = run(["qpdf"] + qpdf_args(password) + ["--json=2", "--json-key=pages", "--json-key=qpdf", path],
                         clock)
    try:
        data = json.loads(out)
        objects = data["qpdf"][1]
    except (ValueError, KeyError, IndexError, TypeError):
        return set()

    def dictionary(ref):
        entry = objects.get("obj:" + ref) if isinstance(ref, str) else None
        if not entry:
            return ref if isinstance(ref, dict) else {}
        return entry.get("value") if "value" in entry else entry.get("stream", {}).get("dict", {})

    pages = set()
    for page in data.get("pages", []):
        node, seen = dictionary(page.get("object")), 0
        resources = None
        while isinstance(node, dict) and seen < 64 and resources is None:
            resources = node.get("/Resources")
            node, seen = dictionary(node.get("/Parent")), seen + 1
        xobjects = dictionary(dictionary(resources or {}).get("/XObject", {}))
        if isinstance(xobjects, dict) and any(
                isinstance(dictionary(ref), dict) and dictionary(ref).get("/Subtype") == "/Form"
                for ref in xobjects.values()):
            pages.add(page.get("pageposfrom1"))
    return pages


def text_figures(ours, pt, mt):
    """Per page: word counts and what each reader lacks beside the others."""
    pages = max(len(ours or []), len(pt or []), len(mt or []))
    figures = []
    for i in range(pages):
        texts = {"ours": ours[i] if ours and i < len(ours) else None,
                 "pdftotext": pt[i] if pt is not None and i < len(pt) else None,
                 "mutool": mt[i] if mt is not None and i < len(mt) else None}
        ws = {k: words(v) if v is not None else None for k, v in texts.items()}
        js = {k: joined(v) if v is not None else None for k, v in texts.items()}
        row = {"page": i + 1, "words": {k: (len(v) if v is not None else None) for k, v in ws.items()}}
        # ours beside peer X judged by the third reader J
        for peer, judge in (("pdftotext", "mutool"), ("mutool", "pdftotext")):
            if ws[peer] is None or ws["ours"] is None:
                continue
            row["ours_lacks_" + peer] = lacking(ws[peer], js[judge], js["ours"])
            row[peer + "_lacks"] = lacking(ws["ours"], js[judge], js[peer])
            row["judged_" + peer] = js[judge] is not None
        figures.append(row)
    return figures


def output_figures(step, path, work, src, cfg, clock):
    """The figures of one output (OUTPUT_STEPS), read by the peers and by
    us; an encrypted output is read with its user password, the others with
    the source's."""
    tool = cfg.tool
    out = os.path.join(work, step + ".pdf")
    password = edits.ENCRYPT_PASSWORD if step == "encrypt" else src["password"]
    argument = [password] if step == "encrypt" else [edits.INPLACE_WORD] if step == "inplace" else []
    status, stdout, err = run([tool, step, path, out] + argument, clock, limit=240, env=ours_env(src["password"]))
    fig = {"status": status}
    if step == "inplace":
        fig["refused"] = [l[8:] for l in stdout.splitlines() if l.startswith("refused ")]
    if status != 0 or not os.path.exists(out):
        error = [l[6:] for l in stdout.splitlines() if l.startswith("fail: ")]
        fig["error"] = error[0] if error else "exit %s %s" % (status, err.strip()[-200:])
        return fig
    fig["bytes"] = os.path.getsize(out)
    n = src["ours_pages"]
    times = 2 if step == "copy-self" else 1
    # A new document has a page of its own, which stays when nothing is
    # copied in.
    fig["expected_pages"] = 1 if step == "copy-new" and n == 0 else n * times
    fig["qpdf_check"] = qpdf_check(out, clock, password)
    faults = reach.file_faults(out, password)
    if faults.get("streams") or faults.get("pages"):
        if "refs" not in src:
            src["refs"] = reach.file_faults(path, src["password"])
        fig["refs"] = reach.refs_beside(faults, src["refs"] if "error" not in src["refs"] else
                                        {"streams": [], "pages": []})
    if step == "encrypt":
        fig["encrypted"] = run(["qpdf", "--requires-password", out], clock, limit=30)[0] == 0
    fig["pdfinfo"] = pdfinfo_pages(out, clock, password)
    pt = pdftotext_pages(out, work, clock, password)
    mt = mutool_pages(out, work, clock, password)
    fig["pdftotext_pages"] = len(pt) if pt is not None else None
    fig["mutool_pages"] = mutool_count(out, clock, password)
    fig["pdftotext_lost"], fig["pdftotext_gained"] = lost_words(src["pt"], pt, n)
    fig["mutool_lost"], fig["mutool_gained"] = lost_words(src["mt"], mt, n)
    # Page 1 of the edits in place is turned: not drawn beside the source.
    draw = "0" if step == "inplace" else "1" if step != "copy-self" or n == 0 else "1,%d" % (n + 1)
    again = ours_read(tool, out, os.path.join(work, step), draw, cfg.dpi, clock, password)
    fig["ours_pages"] = again["pages"]
    fig["ours_error"] = again["error"]
    if again["pages"] is not None:
        texts = [again["texts"].get(p) for p in range(1, again["pages"] + 1)]
        fig["ours_lost"], fig["ours_gained"] = lost_words(src["ours_texts"], texts, n)
        fig["ours_pages_text_differs"] = sum(
            1 for i, t in enumerate(texts) if n and src["ours_texts"][i % n] is not None and t != src["ours_texts"][i % n])
    if step == "inplace":
        inplace_figures(fig, stdout, path, out, pt, mt, again, clock, password)
    elif again["pages"] is not None:
        rows = []
        if src["ours_draw1"]:
            for p in (1, n + 1) if step == "copy-self" else (1,):
                rows.append([src["ours_draw1"], again["draws"].get(p, "-")])
        fig["draw1"] = [d[0] if d else None for d in distances(tool, rows, clock)]
        fig["draw1_pixels"] = ppm_pixels(src["ours_draw1"]) if src["ours_draw1"] else 0
    return fig


def inplace_figures(fig, stdout, path, out, pt, mt, again, clock, password):
    """What the edits in place are checked for beyond an output's pages and
    words: the title, page 1's rotation (each reader's of the output beside
    its own of the source, turned, where the turn was not refused) and the
    word on the last page. `fig["expected"]` is what each reader should
    read (None where the source gives nothing to expect)."""
    refused = {r.split(":", 1)[0] for r in fig["refused"]}
    turned = [int(l.split()[2]) for l in stdout.splitlines() if l.startswith("rotate 1 ")]
    turn = 0 if "rotate" in refused or not turned else 90
    _, src_rotation = pdfinfo_title_rotation(path, clock, password)
    fig["pdfinfo_title"], fig["pdfinfo_rotation"] = pdfinfo_title_rotation(out, clock, password)
    fig["mutool_rotation"] = mutool_rotation(out, clock, password)
    src_mutool = mutool_rotation(path, clock, password)
    fig["ours_title"] = again["title"]
    fig["ours_rotation"] = again["rotations"].get(1, 0) if again["pages"] else None
    n = fig["expected_pages"]
    # A reader that stops before the last page (mutool after a page it
    # cannot draw) gives no figure.
    last = lambda texts: edits.INPLACE_WORD in joined(texts[n - 1]) if texts and len(texts) >= n > 0 else None
    fig["pdftotext_word"], fig["mutool_word"] = last(pt), last(mt)
    fig["ours_word"] = last([again["texts"].get(p) or "" for p in range(1, (again["pages"] or 0) + 1)])
    word = "text" not in refused and "page" not in refused
    fig["expected"] = {
        "title": None if "title" in refused else edits.INPLACE_TITLE,
        "pdfinfo_rotation": None if src_rotation is None else (src_rotation + turn) % 360,
        "mutool_rotation": None if src_mutool is None else (src_mutool + turn) % 360,
        "ours_rotation": turned[0] if turned else None,
        "word": word,
    }


def inplace_bits(peer, fig):
    """What a reader of the edits in place finds amiss (title, rotation,
    the added word)."""
    expected = fig.get("expected")
    if not expected:
        return []
    bits = []
    read = fig.get("pdfinfo" if peer == "pdfinfo" else peer + "_pages") is not None
    if peer in ("pdfinfo", "ours") and read and expected["title"] is not None:
        if fig.get(peer + "_title") != expected["title"]:
            bits.append("title")
    if (peer + "_rotation") in expected:
        want, got = expected[peer + "_rotation"], fig.get(peer + "_rotation")
        if want is not None and got is not None and got != want:
            bits.append("rot:%s/%s" % (got, want))
    if peer in ("mutool", "pdftotext", "ours") and expected["word"] and fig.get(peer + "_word") is False:
        bits.append("noword")
    return bits


def lost_words(before, after, n):
    """Words of each source page that the output's pages (each copy of it)
    lack, and words they hold that the source's page does not; (None, None)
    when the source or the output gives no text."""
    if before is None or after is None or not n:
        return None, None
    lost = gained = 0
    for i, text in enumerate(after):
        source = before[i % n] if i % n < len(before) else None
        if source is None or text is None:
            continue
        lost += lacking(words(source), None, joined(text))
        gained += lacking(words(text), None, joined(source))
    # Source pages that the output lacks altogether lose all their words.
    for i in range(len(after), min(len(before), n)):
        if before[i] is not None:
            lost += len(words(before[i]))
    return lost, gained


# ---- verdicts ------------------------------------------------------------

def open_verdicts(o):
    counts = {k: o.get(k) for k in ("qpdf", "mutool", "pdfinfo")}
    ours = o.get("ours")
    result = {}
    for peer in PEERS["open"]:
        theirs = counts[peer]
        others = [counts[k] for k in counts if k != peer]
        if ours == theirs:
            result[peer] = "na" if ours is None else "same"
        elif theirs is None:
            # ours opens a file the peer refuses
            result[peer] = "better:" + fig_pages(ours, theirs)
        elif ours is None:
            result[peer] = "worse:" + fig_pages(ours, theirs)
        elif all(x == ours for x in others):
            result[peer] = "better:" + fig_pages(ours, theirs)
        elif all(x == theirs for x in others):
            result[peer] = "worse:" + fig_pages(ours, theirs)
        else:
            result[peer] = "differ:" + fig_pages(ours, theirs)
    return result


def fig_pages(ours, theirs):
    show = lambda v: "-" if v is None else str(v)
    return "%spg/%s" % (show(ours), show(theirs))


def text_verdicts(pages):
    result = {}
    for peer in PEERS["text"]:
        worse = better = differ = 0
        wpages = bpages = 0
        seen = False
        for page in pages:
            words_count = page["words"]
            ours_n, theirs_n = words_count["ours"], words_count[peer]
            if ours_n is None and theirs_n is None:
                continue
            seen = True
            if ours_n is None:
                if theirs_n:
                    worse += theirs_n
                    wpages += 1
                continue
            if theirs_n is None:
                if ours_n:
                    better += ours_n
                    bpages += 1
                continue
            lacks = page.get("ours_lacks_" + peer, 0)
            peer_lacks = page.get(peer + "_lacks", 0)
            noise = word_noise(max(ours_n, theirs_n))
            if not page.get("judged_" + peer) or (lacks > noise and page.get("forms")):
                # what a form XObject draws is no text object of the page
                if lacks > noise or peer_lacks > noise:
                    differ += 1
                continue
            if lacks > noise:
                worse += lacks
                wpages += 1
            elif peer_lacks > noise:
                better += peer_lacks
                bpages += 1
        result[peer] = summary(worse, "%dw/%dp" % (worse, wpages), better, "%dw/%dp" % (better, bpages), differ,
                               seen)
    return result


CHECK_RANK = {"ok": 2, "warn": 1, "fail": 0, "timeout": 0, "missing": 0}


def output_verdicts(fig, record):
    peers = PEERS["save"]
    if fig is None:
        return {p: "na" for p in peers}
    if fig.get("status") != 0 or "qpdf_check" not in fig:
        why = "failed:" + short_error(fig.get("error"))
        return {p: "worse:" + why for p in peers}
    src = record["open"]
    result = {}
    before, after = CHECK_RANK.get(src["qpdf_check"], 0), CHECK_RANK.get(fig["qpdf_check"], 0)
    result["qpdf"] = ("worse:%s>%s" % (src["qpdf_check"], fig["qpdf_check"]) if after < before else
                      "better:%s>%s" % (src["qpdf_check"], fig["qpdf_check"]) if after > before else "same")
    if fig.get("encrypted") is False:
        result["qpdf"] = "worse:unencrypted"
    elif reach.refs_worse(fig.get("refs")):
        result["qpdf"] = "worse:" + reach.refs_worse(fig["refs"]) + (
            "," + result["qpdf"][6:] if result["qpdf"].startswith("worse:") else "")
    expected = fig["expected_pages"]
    for peer, pages_key, lost_key, gained_key, src_pages in (
            ("pdfinfo", "pdfinfo", None, None, src["pdfinfo"]),
            ("mutool", "mutool_pages", "mutool_lost", "mutool_gained", src["mutool"]),
            ("pdftotext", "pdftotext_pages", "pdftotext_lost", "pdftotext_gained", src["pdfinfo"]),
            ("ours", "ours_pages", "ours_lost", "ours_gained", src["ours"])):
        got = fig.get(pages_key)
        # what the peer reads of the source, as many times as the output holds it
        want = expected if src_pages is None or peer == "ours" else \
            src_pages * (expected // src["ours"] if src["ours"] else 1)
        lost = fig.get(lost_key) if lost_key else None
        words_total = max(1, sum(r["words"].get(peer) or 0 for r in record["text"]))
        noise = word_noise(words_total)
        worse_bits, better_bits = [], []
        if got is None and src_pages is None and peer != "ours":
            pass  # the peer refuses the source as it refuses the output
        elif got is None or got < want:
            worse_bits.append(fig_pages(got, want))
        elif got > want and src_pages is not None:
            worse_bits.append(fig_pages(got, want))
        elif src_pages is None and got == expected:
            better_bits.append(fig_pages(got, src_pages))
        if lost is not None and lost > noise:
            worse_bits.append("%dw" % lost)
        worse_bits.extend(inplace_bits(peer, fig))
        if peer == "ours":
            if fig.get("ours_error"):
                worse_bits.append("reopen:" + short_error(fig["ours_error"]))
            pixels = fig.get("draw1_pixels") or 0
            for i, d in enumerate(fig.get("draw1") or []):
                if d is None:
                    worse_bits.append("p%s:undrawn" % ("1" if i == 0 else "copy1"))
                elif d * pixels > max(SELF_NOISE_MIN_PIXELS, SELF_NOISE_SHARE * pixels):
                    worse_bits.append("p%s:%dpx" % ("1" if i == 0 else "copy1", int(d * pixels)))
        result[peer] = summary(worse_bits, ",".join(worse_bits), better_bits, ",".join(better_bits), 0, True)
    return result


def short_error(error):
    if not error:
        return "?"
    return re.sub(r"\s+", "_", str(error).split(".")[0])[:60]


def file_verdicts(record):
    """{(step, peer): verdict} of a file's record."""
    cells = {}
    if record.get("crash") or "open" not in record:
        for column in COLUMNS:
            cells[column] = "na:password" if record.get("password_unknown") else "na"
        return cells
    for peer, v in open_verdicts(record["open"]).items():
        cells[("open", peer)] = v
    for step, floor in (("draw", None), ("draw100", REGION_FLOOR_POINTS)):
        for peer, v in draw_verdicts(record.get(step, []), floor).items():
            cells[(step, peer)] = v
    for peer, v in text_verdicts(record.get("text", [])).items():
        cells[("text", peer)] = v
    for step in OUTPUT_STEPS:
        for peer, v in output_verdicts(record.get(step), record).items():
            cells[(step, peer)] = v
    for peer, v in edits.delete_verdicts(record.get("delete")).items():
        cells[("delete", peer)] = v
    for peer, v in edits.fill_verdicts(record.get("fill")).items():
        cells[("fill", peer)] = v
    for peer, v in edits.delete_verdicts(record.get("delete-inplace"), "delete-inplace").items():
        cells[("delete-inplace", peer)] = v
    return cells


def kind(cell):
    return cell.split(":", 1)[0]


def notes_for(record, cells, tags):
    notes = []
    t = tags.get(record["file"], "")
    if "enc-R5" in t or "enc-R6" in t:
        notes.append("outside: AES-256")
    if "xfa" in t:
        notes.append("outside: XFA")
    o = record.get("open", {})
    counts = {o.get(k) for k in ("qpdf", "mutool", "pdfinfo")}
    if len(counts) > 1:
        notes.append("peers disagree: pages")
    differing = {c[0] for c in cells if kind(cells[c]) == "differ"}
    if "text" in differing and any(row.get("forms") for row in record.get("text", [])):
        differing.discard("text")
        notes.append("text drawn by form XObjects: not among the page's text objects")
    if differing:
        notes.append("peers disagree: " + ",".join(sorted(differing)))
    if record.get("password_unknown"):
        notes.append("user password not known: not read")
    refused = (record.get("inplace") or {}).get("refused")
    if refused:
        notes.append("inplace refused: " + ", ".join(r.split(":", 1)[0] + " " + r.split(":", 1)[1].split()[0]
                                                     for r in refused if ":" in r and r.split(":", 1)[1].split()))
    if record.get("timed_out"):
        notes.append("timed out")
    if record.get("crash"):
        notes.append("sweep: " + record["crash"])
    return notes


def worse_than_every_peer(cells):
    """Steps where ours is worse than every peer of the step (our reopen
    aside for the outputs, where the figure is ours against ours)."""
    steps = []
    for step in STEPS:
        peers = [p for p in PEERS[step] if p != "ours"]
        vs = [cells[(step, p)] for p in peers]
        own = cells.get((step, "ours"))
        if all(kind(v) == "worse" for v in vs) or (own is not None and kind(own) == "worse"):
            steps.append(step)
    return steps


# ---- the whole run -------------------------------------------------------

def read_tags(folder):
    tags = {}
    try:
        with open(os.path.join(folder, "SOURCES.tsv")) as f:
            header = f.readline().rstrip("\n").split("\t")
            at = header.index("tags")
            for line in f:
                fields = line.rstrip("\n").split("\t")
                if len(fields) > at:
                    tags[fields[0]] = fields[at]
    except (OSError, ValueError):
        pass
    return tags


def read_notes(path):
    notes = {}
    if path and os.path.exists(path):
        with open(path) as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                name, _, note = line.rstrip("\n").partition("\t")
                notes[name] = note
    return notes


def read_table(path):
    table = {}
    with open(path) as f:
        header = f.readline().rstrip("\n").split("\t")
        for line in f:
            fields = line.rstrip("\n").split("\t")
            row = dict(zip(header, fields))
            table[row["file"]] = row
    return table


def column_name(column):
    return "%s/%s" % column


def write_table(path, rows):
    header = ["file"] + [column_name(c) for c in COLUMNS] + ["worse-than-every-peer", "region", "notes"]
    with open(path, "w") as f:
        f.write("\t".join(header) + "\n")
        for row in rows:
            f.write("\t".join(row.get(h, "") for h in header) + "\n")


def tally(rows):
    lines = ["%-22s %6s %6s %6s %6s %6s" % ("step/peer", "same", "better", "worse", "differ", "na")]
    for column in COLUMNS:
        counts = {"same": 0, "better": 0, "worse": 0, "differ": 0, "na": 0}
        for row in rows:
            counts[kind(row[column_name(column)])] += 1
        lines.append("%-22s %6d %6d %6d %6d %6d" % ((column_name(column),) + tuple(
            counts[k] for k in ("same", "better", "worse", "differ", "na"))))
    every = [row for row in rows if row["worse-than-every-peer"]]
    lines.append("files worse than every peer at some step: %d of %d (%d with a region, %d at other steps only, "
                 "%d strokes)" % (len(every), len(rows), sum(1 for r in every if r["region"].isdigit()),
                                  sum(1 for r in every if not r["region"]), sum(1 for r in every
                                                                                if r["region"] == "strokes")))
    lines.append("user password given: %d; not known (not read): %d" % (
        sum(1 for r in rows if r.get("password") == "given"), sum(1 for r in rows if r.get("password") == "unknown")))
    return "\n".join(lines) + "\n"


def worst_first(rows):
    """The rows worse than every peer at some step: a region figure first,
    the largest first, then those worse at other steps, then the files of
    what the library does not read (notes "outside:", such as AES-256),
    then `strokes`."""
    def key(row):
        region = row["region"]
        group = (3 if region == "strokes" else 2 if "outside:" in row["notes"] else 0 if region.isdigit() else 1)
        return group, -(int(region) if region.isdigit() else 0), row["file"]
    return sorted((r for r in rows if r["worse-than-every-peer"]), key=key)


def compare_with_baseline(rows, baseline_path, reproducer):
    """The cells that got worse (first), better and other changes against
    the baseline, as text."""
    base = read_table(baseline_path)
    worse, better, changed, new = [], [], [], []
    for row in rows:
        old = base.get(row["file"])
        if old is None:
            new.append(row["file"])
            continue
        for column in COLUMNS:
            c = column_name(column)
            a, b = old.get(c, "na"), row[c]
            if a == b:
                continue
            ra, rb = RANK[kind(a)], RANK[kind(b)]
            entry = "%s %s: %s -> %s" % (row["file"], c, a, b)
            (worse if rb < ra else better if rb > ra else changed).append((row["file"], entry))
    gone = sorted(set(base) - {row["file"] for row in rows})
    out = []
    if worse:
        out.append("WORSE than the baseline (%d):" % len(worse))
        for name, entry in worse:
            out.append("  " + entry)
            out.append("    reproduce: " + reproducer(name))
    out.append("better than the baseline: %d%s" % (len(better), " (update the baseline with --update-baseline)"
                                                    if better else ""))
    out.extend("  " + e for _, e in better)
    out.append("figures changed, verdict kept: %d" % len(changed))
    out.extend("  " + e for _, e in changed)
    if new:
        out.append("not in the baseline: " + " ".join(new))
    if gone:
        out.append("in the baseline, not swept: %d" % len(gone))
    return "\n".join(out) + "\n", bool(worse)


def build_rows(records, tags, manual_notes):
    rows = []
    for record in sorted(records, key=lambda r: r["file"]):
        cells = file_verdicts(record)
        row = {"file": record["file"]}
        for column in COLUMNS:
            row[column_name(column)] = cells[column]
        steps = worse_than_every_peer(cells)
        row["worse-than-every-peer"] = ",".join(steps)
        figure = region_figure(record)
        row["region"] = ("%d" % round(figure) if figure >= 0.5 else
                         "strokes" if steps and set(steps) <= {"draw", "draw100"} else "")
        row["password"] = ("unknown" if record.get("password_unknown") else
                           "given" if record.get("password") else "")
        notes = notes_for(record, cells, tags)
        if record["file"] in manual_notes:
            notes.insert(0, manual_notes[record["file"]])
        row["notes"] = "; ".join(notes)
        rows.append(row)
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("-j", type=int, default=4, help="files at once (4)")
    parser.add_argument("--tool", required=True, help="the bench_sweep program")
    parser.add_argument("--pages", type=int, default=500,
                        help="pages drawn from the first (500: the external set's longest document has 429)")
    parser.add_argument("--dpi", type=float, default=36)
    parser.add_argument("--second-dpi", type=float, default=100, help="of the pages that differ at --dpi (100)")
    parser.add_argument("--second-pages", type=int, default=20, help="pages a file drawn at --second-dpi (20)")
    parser.add_argument("--passwords", action="append", default=[],
                        help="a file of user passwords (file TAB password) or a folder of such *.tsv files; each "
                             "input folder's passwords.tsv is read too")
    parser.add_argument("--timeout", type=float, default=300, help="seconds a file (300)")
    parser.add_argument("--baseline", help="verdicts to compare with")
    parser.add_argument("--notes", help="notes kept with the baseline's rows (file TAB note)")
    parser.add_argument("--update-baseline", action="store_true", help="write this run's verdicts as the baseline")
    parser.add_argument("--keep", action="store_true", help="keep each file's images and outputs")
    parser.add_argument("--verdicts-only", action="store_true", help="recompute the verdicts of OUT's records")
    parser.add_argument("--reproduce", default="bench/peer-sweep.sh", help="the command named in reproducers")
    parser.add_argument("inputs", nargs="+", help="folders or PDF files, then OUT")
    args = parser.parse_args()
    *inputs, out_dir = args.inputs
    files, folders = [], []
    for item in inputs:
        if os.path.isdir(item):
            folders.append(item)
            files.extend(sorted(p for p in glob.glob(os.path.join(item, "*")) if p.lower().endswith(".pdf")))
        else:
            folders.append(os.path.dirname(item) or ".")
            files.append(item)
    tags = {}
    for folder in folders:
        tags.update(read_tags(folder))
    args.passwords = read_passwords(args.passwords + [os.path.join(f, "passwords.tsv") for f in folders])
    os.makedirs(os.path.join(out_dir, "files"), exist_ok=True)
    os.makedirs(os.path.join(out_dir, "work"), exist_ok=True)
    records = []
    started = time.monotonic()
    if args.verdicts_only:
        for path in sorted(glob.glob(os.path.join(out_dir, "files", "*.json"))):
            with open(path) as f:
                records.append(json.load(f))
    else:
        for stale in glob.glob(os.path.join(out_dir, "files", "*.json")):
            os.remove(stale)
        done = 0
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.j)) as pool:
            futures = {pool.submit(sweep_file, path, out_dir, args): path for path in files}
            for future in concurrent.futures.as_completed(futures):
                done += 1
                try:
                    records.append(future.result())
                except Exception as error:
                    records.append({"file": os.path.basename(futures[future]), "crash": str(error)})
                if done % 25 == 0 or done == len(files):
                    print("[%d/%d] %.0f s" % (done, len(files), time.monotonic() - started), file=sys.stderr)
        if not args.keep:
            shutil.rmtree(os.path.join(out_dir, "work"), ignore_errors=True)
    manual = read_notes(args.notes)
    rows = build_rows(records, tags, manual)
    write_table(os.path.join(out_dir, "verdicts.tsv"), rows)
    text = tally(rows)
    slow = sorted(records, key=lambda r: -r.get("seconds", 0))[:5]
    text += "slowest: " + ", ".join("%s %.0f s" % (r["file"], r.get("seconds", 0)) for r in slow) + "\n"
    text += "timed out: %d; %d files in %.0f s\n" % (sum(1 for r in records if r.get("timed_out")), len(records),
                                                     time.monotonic() - started)
    listing = "".join("%s\t%s\t%s\t%s\n" % (r["file"], r["worse-than-every-peer"], r["region"] or "-", r["notes"])
                      for r in worst_first(rows))
    with open(os.path.join(out_dir, "worse-than-every-peer.tsv"), "w") as f:
        f.write(listing)
    status = 0
    if args.baseline and os.path.exists(args.baseline) and not args.update_baseline:
        folder = folders[0] if folders else "."
        report, got_worse = compare_with_baseline(
            rows, args.baseline, lambda name: "%s --keep %s %s" % (args.reproduce, os.path.join(folder, name),
                                                                     os.path.join(out_dir, "one")))
        with open(os.path.join(out_dir, "against-baseline.txt"), "w") as f:
            f.write(report)
        text = report + "\n" + text
        status = 1 if got_worse else 0
    if args.update_baseline and args.baseline:
        write_table(args.baseline, rows)
        text += "baseline written: %s\n" % args.baseline
    with open(os.path.join(out_dir, "tally.txt"), "w") as f:
        f.write(text)
    sys.stdout.write(text)
    return status


if __name__ == "__main__":
    sys.exit(main())
