"""The sweep's edits of a file that opens, each read back by the peers:
  delete   page 2 deleted deep and the file saved in full (bench_sweep
           delete); qpdf and pikepdf (reach.py) check that every object a
           kept page reaches in the source is reached by the output's pages
           and that nothing only the deleted page reached is left in the
           file, and count the pages; qpdf's cell is worse also where the
           output holds more reference faults than the source (reach.py)
  delete-inplace
           page 1 of a copy deleted deep and the copy saved in place
           (bench_sweep delete-inplace, QVTDocSave: an update appended or
           the file written anew), judged as delete
  fill     the first text box that is neither read-only nor a password given
           FILL_TEXT and saved (bench_sweep fill); pdftotext and mutool read
           the value back from the output's text
(the encryption with a user password and the edits saved in place, whose
expectations INPLACE_TITLE and INPLACE_WORD give, are output steps of
peer_sweep.py).
"""
import json
import os
import re
import sys

import reach
from readers import mutool_args, ours_env, poppler_args, read_text, run

ENCRYPT_PASSWORD = "sweep-user"
FILL_TEXT = "Qvtfill7"
DELETED_PAGE = {"delete": 2, "delete-inplace": 1}
INPLACE_TITLE = "Sweep in place"
INPLACE_WORD = "Qvtplaced3"
REACH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "reach.py")
PEERS = {"delete": ("qpdf", "pikepdf"), "delete-inplace": ("qpdf", "pikepdf"), "fill": ("pdftotext", "mutool")}


def pikepdf_python():
    """This interpreter where it has pikepdf, else the system's (Debian's
    python3-pikepdf)."""
    try:
        import pikepdf  # noqa: F401
        return sys.executable
    except ImportError:
        return "/usr/bin/python3"


def failure(stdout, status, err):
    error = [l[6:] for l in stdout.splitlines() if l.startswith("fail: ")]
    return error[0] if error else "exit %s %s" % (status, err.strip()[-200:])


def delete_figures(tool, path, work, pages, password, clock, step="delete"):
    """A deletion's figures; `step` is delete or delete-inplace. A file of
    one page is not judged: a deletion leaves at least one page."""
    page = DELETED_PAGE[step]
    if pages < 2:
        return None
    out = os.path.join(work, step + ".pdf")
    status, stdout, err = run([tool, step, path, out], clock, limit=240, env=ours_env(password))
    fig = {"status": status, "pages": pages}
    if status != 0 or not os.path.exists(out):
        fig["error"] = failure(stdout, status, err)
        return fig
    for reader in PEERS["delete"]:
        python = pikepdf_python() if reader == "pikepdf" else sys.executable
        cmd = [python, REACH, reader, path, out, str(page)] + ([password] if password else [])
        status, stdout, err = run(cmd, clock, limit=240)
        try:
            fig[reader] = json.loads(stdout)
        except ValueError:
            fig[reader] = {"error": "reach %s %s" % (status, err.strip()[-120:])}
    return fig


def fill_figures(tool, path, work, password, clock):
    out = os.path.join(work, "fill.pdf")
    status, stdout, err = run([tool, "fill", path, out, FILL_TEXT], clock, limit=240, env=ours_env(password))
    if status == 0 and "no field" in stdout.splitlines():
        return None
    fig = {"status": status}
    field = [l[6:] for l in stdout.splitlines() if l.startswith("field ")]
    fig["field"] = field[0] if field else None
    if status != 0 or not os.path.exists(out):
        fig["error"] = failure(stdout, status, err)
        return fig
    text_path = os.path.join(work, "fill.txt")
    status, _, _ = run(["pdftotext", "-enc", "UTF-8"] + poppler_args(password) + [out, text_path], clock)
    fig["pdftotext"] = FILL_TEXT in (read_text(text_path) or "") if status == 0 else None
    status, stdout, _ = run(["mutool", "draw", "-q", "-F", "txt"] + mutool_args(password) + ["-o", "-", out], clock)
    fig["mutool"] = FILL_TEXT in stdout if status == 0 else None
    return fig


def unjudged(fig, step):
    """The step's verdicts where there is nothing to judge (na) or our edit
    failed (worse for every peer); None otherwise."""
    if fig is None:
        return {p: "na" for p in PEERS[step]}
    if fig.get("error"):
        return {p: "worse:failed:" + short(fig["error"]) for p in PEERS[step]}
    return None


def delete_verdicts(fig, step="delete"):
    result = unjudged(fig, step)
    if result is not None:
        return result
    result = {}
    for reader in PEERS[step]:
        got = fig.get(reader) or {}
        if "source_error" in got:
            result[reader] = "na"
            continue
        if "error" in got:
            result[reader] = "worse:unread:" + short(got["error"])
            continue
        bits = []
        source, output = got.get("pages", [None, None])
        if output != source - 1:
            bits.append("%spg/%s" % (output, source - 1))
        if got.get("missing"):
            bits.append("%dmissing/%d" % (got["missing"], got.get("kept_objects", 0)))
        if got.get("left"):
            bits.append("%dleft/%d" % (got["left"], got.get("deleted_only", 0)))
        if reach.refs_worse(got.get("refs")):
            bits.append(reach.refs_worse(got.get("refs")))
        result[reader] = "worse:" + ",".join(bits) if bits else "same"
    return result


def fill_verdicts(fig):
    result = unjudged(fig, "fill")
    if result is not None:
        return result
    return {p: "same" if fig.get(p) else "na" if fig.get(p) is None else "worse:absent" for p in PEERS["fill"]}


def short(error):
    return re.sub(r"\s+", "_", str(error).split(".")[0])[:60] if error else "?"
