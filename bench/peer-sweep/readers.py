"""How the sweep runs the readers (ours through bench_sweep, and the peers:
qpdf, mutool, pdftoppm, pdftotext, pdfinfo), each killed with its children
when it outlives the file's time. `password` (None for the empty one) is
given to each reader in its own way: qpdf --password, mutool -p,
pdftoppm/pdftotext/pdfinfo -upw, and ours in QVT_SWEEP_PASSWORD.
"""
import glob
import os
import re
import shutil
import signal
import subprocess
import time

class Clock:
    def __init__(self, seconds):
        self.end = time.monotonic() + seconds

    def left(self):
        return self.end - time.monotonic()


def run(cmd, clock, limit=120, stdin=None, env=None):
    """(exit status or "timeout", stdout, stderr) of cmd, killed with its
    children when it outlives the file's time or `limit` seconds; `env`
    adds to the environment."""
    seconds = min(limit, clock.left())
    if seconds <= 1:
        return "timeout", "", ""
    try:
        process = subprocess.Popen(cmd, stdin=subprocess.PIPE if stdin is not None else subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True,
                                   env=dict(os.environ, **env) if env else None)
    except OSError as error:
        return "missing", "", str(error)
    try:
        out, err = process.communicate(stdin.encode() if stdin is not None else None, timeout=seconds)
        return process.returncode, out.decode("utf-8", "replace"), err.decode("utf-8", "replace")
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        return "timeout", "", ""


def read_text(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode("utf-8", "replace")
    except OSError:
        return None


def numbered(pattern):
    """{page: path} of the files matching pattern, whose last number is the page."""
    pages = {}
    for path in glob.glob(pattern):
        found = re.findall(r"(\d+)\.\w+$", path)
        if found:
            pages[int(found[-1])] = path
    return pages


def qpdf_args(password):
    return ["--password=" + password] if password else []


def mutool_args(password):
    return ["-p", password] if password else []


def poppler_args(password):
    return ["-upw", password] if password else []


def ours_env(password):
    return {"QVT_SWEEP_PASSWORD": password} if password else None


def qpdf_check(path, clock, password=None):
    status, out, err = run(["qpdf"] + qpdf_args(password) + ["--check", path], clock)
    return {0: "ok", 3: "warn", 2: "fail"}.get(status, "fail" if isinstance(status, int) else str(status))


def qpdf_pages(path, clock, password=None):
    status, out, _ = run(["qpdf"] + qpdf_args(password) + ["--show-npages", path], clock, limit=30)
    return int(out.split()[0]) if status in (0, 3) and out.strip().isdigit() else None


def pdfinfo_pages(path, clock, password=None):
    status, out, _ = run(["pdfinfo"] + poppler_args(password) + [path], clock, limit=30)
    found = re.search(r"^Pages:\s+(\d+)", out, re.M)
    return int(found.group(1)) if status == 0 and found else None


def pdfinfo_title_rotation(path, clock, password=None):
    """(title, page 1's rotation) as pdfinfo reads them; None for what it
    does not give."""
    status, out, _ = run(["pdfinfo", "-f", "1", "-l", "1"] + poppler_args(password) + [path], clock, limit=30)
    if status != 0:
        return None, None
    title = re.search(r"^Title:[ \t]*(.*)$", out, re.M)
    rotation = re.search(r"^Page\s+1 rot:\s+(-?\d+)", out, re.M)
    return (title.group(1).strip() if title else None), (int(rotation.group(1)) if rotation else None)


def mutool_rotation(path, clock, password=None):
    """Page 1's rotation as `mutool pages` reads it (it leaves out a
    rotation of 0 where none is stored); None where it reads no page."""
    status, out, _ = run(["mutool", "pages"] + mutool_args(password) + [path, "1"], clock, limit=30)
    if status != 0 or "<page " not in out or "Failed to gather" in out:
        return None
    found = re.search(r'<Rotate v="(-?\d+)"', out)
    return int(found.group(1)) if found else 0


def pdftotext_pages(path, work, clock, password=None):
    out_path = os.path.join(work, "pt.txt")
    status, _, _ = run(["pdftotext", "-enc", "UTF-8"] + poppler_args(password) + [path, out_path], clock)
    text = read_text(out_path) if status == 0 else None
    if os.path.exists(out_path):
        os.remove(out_path)
    if text is None:
        return None
    pages = text.split("\f")
    return pages[:-1] if pages and pages[-1] == "" else pages


def mutool_count(path, clock, password=None):
    """mutool's page count (`mutool pages`, which lists each page it finds);
    None when it reads none."""
    status, out, _ = run(["mutool", "pages"] + mutool_args(password) + [path], clock, limit=30)
    # A page it cannot read is listed with "Failed to gather information".
    count = sum(1 for block in out.split("<page ")[1:] if "Failed to gather" not in block)
    return count if count else None


def mutool_pages(path, work, clock, password=None):
    """mutool's text of every page, one file a page; None when it reads none."""
    folder = os.path.join(work, "mt")
    os.makedirs(folder, exist_ok=True)
    status, _, _ = run(["mutool", "draw", "-q", "-F", "txt"] + mutool_args(password) +
                       ["-o", os.path.join(folder, "%d.txt"), path], clock)
    files = numbered(os.path.join(folder, "*.txt"))
    texts = [read_text(files[p]) or "" for p in sorted(files)] if files else None
    shutil.rmtree(folder, ignore_errors=True)
    if texts is None or (status != 0 and not texts):
        return None
    return texts


def ours_read(tool, path, work, pages, dpi, clock, password=None, wrap=()):
    """Our reading of a file: pages, each page's text (None where it failed),
    the drawn pages' images, what failed, the turned pages' rotations and
    the title; `wrap` is the command that runs the tool (none: the tool
    itself)."""
    os.makedirs(work, exist_ok=True)
    status, out, err = run(list(wrap) + [tool, "read", path, work, pages, str(dpi)], clock, limit=240,
                           env=ours_env(password))
    result = {"status": status, "pages": None, "error": None, "texts": {}, "draws": {}, "failed": [], "annots": 0,
              "unread": [], "rotations": {}, "title": None}
    for line in out.splitlines():
        if line.startswith("title "):
            result["title"] = line[6:]
        elif line.startswith("annots ") and " fail: " not in line:
            result["annots"] += int(line.split()[2])
        elif line.startswith("pages "):
            result["pages"] = int(line.split()[1])
        elif line.startswith("fail: "):
            result["error"] = line[6:]
        elif " fail: " in line:
            result["failed"].append(line)
        elif line.startswith("text ") and " unread " in line:
            result["unread"].append(line)
        elif line.startswith("rotate ") and len(line.split()) == 3:
            result["rotations"][int(line.split()[1])] = int(line.split()[2])
    if status != 0 and result["error"] is None:
        result["error"] = "exit %s %s" % (status, err.strip().splitlines()[-1] if err.strip() else "")
    if result["pages"] is not None:
        for p in range(1, result["pages"] + 1):
            result["texts"][p] = read_text(os.path.join(work, "text-%d.txt" % p))
        result["draws"] = numbered(os.path.join(work, "draw-*.ppm"))
    return result


def distances(tool, rows, clock):
    """One list of distances for each row of image paths (None where an
    image is missing)."""
    if not rows:
        return []
    lines = "\n".join(" ".join(row) for row in rows) + "\n"
    status, out, _ = run([tool, "compare"], clock, limit=240, stdin=lines)
    results = []
    for line in out.splitlines():
        results.append([None if v == "-" else float(v) for v in line.split()])
    while len(results) < len(rows):
        results.append(None)
    return results


def ppm_pixels(path):
    try:
        with open(path, "rb") as f:
            head = f.read(64).split()
        return int(head[1]) * int(head[2])
    except (OSError, IndexError, ValueError):
        return 0


def read_passwords(paths):
    """{file name: password} of the password files (file TAB password, the
    password as it stands, may hold spaces) and folders of them."""
    passwords = {}
    files = []
    for path in paths:
        files.extend(sorted(glob.glob(os.path.join(path, "*.tsv"))) if os.path.isdir(path) else [path])
    for path in files:
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or "\t" not in line:
                    continue
                name, _, password = line.rstrip("\n").partition("\t")
                passwords[os.path.basename(name)] = password
    return passwords
