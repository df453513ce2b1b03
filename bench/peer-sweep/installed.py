#!/usr/bin/env python3
"""The sweep's text step against the installed library on a machine without
the packages of the fonts and CMaps, beside the text of the build with them:

  installed.py --build-tool TOOL --installed-tool TOOL [--hide DIR]...
               [--baseline FILE] [--update-baseline] [-j N] DIR|FILE... OUT

runs `bench_sweep read FILE WORK 0 36` (every page's text, no drawing) with
the build's tool and, in a private mount namespace with an empty folder over
each --hide folder (as the install test hides them), with the tool built
against the staged install; per file the verdict of the installed text
beside the build's: same, worse (words of the build's page text that the
installed text lacks: "Nw/Mp"), better (the other way), or worse:failed
where the installed library cannot read a file the build reads. Writes
OUT/installed.tsv and OUT/installed-tally.txt; against a baseline, a verdict
that got worse is listed first and makes the exit status 1.
"""
import argparse
import concurrent.futures
import glob
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from readers import Clock, ours_read, poppler_args, read_passwords, run  # noqa: E402

RANK = {"worse": 0, "na": 1, "same": 1, "better": 2}


def words_of(text):
    return set((text or "").split())


def hiding_wrap(folders):
    mounts = "".join("mount -t tmpfs qvt-hidden %s && " % f for f in folders if os.path.isdir(f))
    return ["unshare", "-m", "--propagation", "private", "sh", "-c", mounts + 'exec "$@"', "sh"]


def word_count(texts):
    return sum(len((text or "").split()) for text in texts.values())


def pdftotext_words(path, clock, password):
    status, out, _ = run(["pdftotext"] + poppler_args(password) + [path, "-"], clock)
    return len(out.split()) if status == 0 else 0


def verdict(path, args, work_root):
    """The verdict of one file and its words: the build's, the installed
    library's and pdftotext's (every page, words as runs between spaces)."""
    name = os.path.basename(path)
    work = tempfile.mkdtemp(prefix="inst-", dir=work_root)
    clock = Clock(args.timeout)
    password = args.password_table.get(name)
    built = ours_read(args.build_tool, path, os.path.join(work, "build"), "0", 36, clock, password)
    installed = ours_read(args.installed_tool, path, os.path.join(work, "installed"), "0", 36, clock, password,
                          wrap=hiding_wrap(args.hide))
    shutil.rmtree(work, ignore_errors=True)
    if built["pages"] is None:
        return name, "na", None
    words = (word_count(built["texts"]), word_count(installed["texts"]) if installed["pages"] is not None else 0,
             pdftotext_words(path, clock, password))
    if installed["pages"] is None:
        return name, "worse:failed:" + (installed["error"] or "?").split(".")[0].replace(" ", "_")[:60], words
    lost = gained = lost_pages = gained_pages = 0
    for page in range(1, built["pages"] + 1):
        a, b = words_of(built["texts"].get(page)), words_of(installed["texts"].get(page))
        if a - b:
            lost += len(a - b)
            lost_pages += 1
        if b - a:
            gained += len(b - a)
            gained_pages += 1
    if installed["pages"] != built["pages"]:
        return name, "worse:%dpg/%d" % (installed["pages"], built["pages"]), words
    if lost:
        # why, in the words of the first text object the installed library
        # could not read: its error code and the file it missed
        why = ""
        for line in installed["unread"]:
            found = re.search(r"unread \d+: (\d+) .*?missing: (\S+?)[ (]", line)
            if found:
                why = ":%s:%s" % found.groups()
                break
        return name, "worse:%dw/%dp%s" % (lost, lost_pages, why), words
    if gained:
        return name, "better:%dw/%dp" % (gained, gained_pages), words
    return name, "same", words


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("-j", type=int, default=4)
    parser.add_argument("--build-tool", required=True)
    parser.add_argument("--installed-tool", required=True)
    parser.add_argument("--hide", action="append", default=[])
    parser.add_argument("--passwords")
    parser.add_argument("--timeout", type=float, default=300)
    parser.add_argument("--baseline")
    parser.add_argument("--update-baseline", action="store_true")
    parser.add_argument("inputs", nargs="+")
    args = parser.parse_args()
    *inputs, out_dir = args.inputs
    args.password_table = read_passwords([args.passwords] if args.passwords else [])
    # The resources are found from each library's own place.
    os.environ.pop("QVT_RESOURCE_DIR", None)
    files = []
    for item in inputs:
        files.extend(sorted(p for p in glob.glob(os.path.join(item, "*")) if p.lower().endswith(".pdf"))
                     if os.path.isdir(item) else [item])
    work_root = os.path.join(out_dir, "installed-work")
    os.makedirs(work_root, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.j)) as pool:
        judgements = list(pool.map(lambda p: verdict(p, args, work_root), files))
    rows = {name: cell for name, cell, _ in judgements}
    totals = [sum(w[i] for _, _, w in judgements if w) for i in range(3)]
    shutil.rmtree(work_root, ignore_errors=True)
    with open(os.path.join(out_dir, "installed.tsv"), "w") as f:
        f.write("file\tinstalled/build\n")
        f.writelines("%s\t%s\n" % (name, rows[name]) for name in sorted(rows))
    counts = {}
    for cell in rows.values():
        counts[cell.split(":")[0]] = counts.get(cell.split(":")[0], 0) + 1
    text = "installed without the font and CMap packages beside the build: %s of %d\n" % (
        ", ".join("%s %d" % (k, counts.get(k, 0)) for k in ("same", "better", "worse", "na")), len(rows))
    text += "words of the files the build reads: build %d, installed %d, pdftotext %d\n" % tuple(totals)
    text += "".join("  %s %s\n" % (n, rows[n]) for n in sorted(rows) if rows[n].startswith("worse"))
    status = 0
    if args.baseline and os.path.exists(args.baseline) and not args.update_baseline:
        base = {}
        with open(args.baseline) as f:
            for line in f.readlines()[1:]:
                name, _, cell = line.rstrip("\n").partition("\t")
                base[name] = cell
        got_worse = [n for n in sorted(rows) if n in base and
                     RANK[rows[n].split(":")[0]] < RANK[base[n].split(":")[0]]]
        if got_worse:
            text = "WORSE than the baseline (%d):\n" % len(got_worse) + "".join(
                "  %s: %s -> %s\n" % (n, base[n], rows[n]) for n in got_worse) + text
            status = 1
    if args.update_baseline and args.baseline:
        shutil.copyfile(os.path.join(out_dir, "installed.tsv"), args.baseline)
        text += "baseline written: %s\n" % args.baseline
    with open(os.path.join(out_dir, "installed-tally.txt"), "w") as f:
        f.write(text)
    sys.stdout.write(text)
    return status


if __name__ == "__main__":
    sys.exit(main())
