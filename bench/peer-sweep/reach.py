"""What the pages of a PDF file reach, read by qpdf (its JSON) or by pikepdf,
for the sweep's deleted-page check: the objects each page reaches (its
content, resources, annotations and what they name, the resources it
inherits), without going up (/Parent, an annotation's /P) or into another
page. Objects are compared by a fingerprint, as a full save renumbers them:
the object with its references replaced by "R", numbers rounded to 2
places, a null as a reference (a reference to an object the file lacks is
null), without the keys a writer sets anew (/Length, /Filter,
/DecodeParms); pikepdf's fingerprint holds the stream's decoded data too
(white space at its end left out), and a stream the output holds in a
filter pikepdf cannot decode (an image written anew in another codec)
stands for one of its shape ("recoded").

  python3 reach.py qpdf|pikepdf SOURCE OUTPUT PAGE [PASSWORD]

prints a JSON object: "pages" (source, output), "missing" (objects a kept
page reaches in the source that the output's pages do not), "left"
(objects only the deleted page PAGE reached that the output holds),
"refs" (with qpdf: the output's reference faults beside the source's, as
below), "error" where a file cannot be read.

The reference faults of a file, read by qpdf: references that name an
object stream or a cross-reference stream (numbers a writer gives its own
objects; an object stream's /Extends aside), and destinations whose page names an object that is no page (a
missing or null object is a null page, as readers take it).

  python3 reach.py refs FILE [PASSWORD]

prints them as a JSON object: "streams" and "pages", each a list of lines
(the object holding the reference, what it names), or "error".
"""
import collections
import hashlib
import json
import subprocess
import sys

SKIPPED = {"/Parent", "/P", "/Length", "/Filter", "/DecodeParms", "/DL"}
FITS = {"/XYZ", "/Fit", "/FitH", "/FitV", "/FitR", "/FitB", "/FitBH", "/FitBV"}
INHERITED = ("/Resources", "/MediaBox", "/CropBox", "/Rotate")
MAX_OBJECTS = 500000
MAX_DEPTH = 64
MAX_STREAM = 16 << 20


class Graph:
    """The objects of one file: refs -> (value, stream data digest or None),
    the page refs in order, the catalog's ref."""

    def __init__(self):
        self.objects = {}
        self.pages = []
        self.root = None

    def is_page(self, ref):
        value = self.objects.get(ref, (None,))[0]
        return isinstance(value, dict) and value.get("/Type") in ("/Page", "/Pages")

    def refs_in(self, value, skip_keys=True):
        stack, found = [(value, 0)], []
        while stack:
            item, depth = stack.pop()
            if depth > MAX_DEPTH:
                continue
            if isinstance(item, Ref):
                found.append(item.ref)
            elif isinstance(item, dict):
                stack.extend((v, depth + 1) for k, v in item.items() if not (skip_keys and k in SKIPPED))
            elif isinstance(item, list):
                stack.extend((v, depth + 1) for v in item)
        return found

    def reach(self, starts):
        """The refs reached from the values `starts`, pages left out."""
        seen, stack = set(), []
        for value in starts:
            stack.extend(self.refs_in(value))
        while stack and len(seen) < MAX_OBJECTS:
            ref = stack.pop()
            if ref in seen or ref not in self.objects or self.is_page(ref):
                continue
            seen.add(ref)
            stack.extend(self.refs_in(self.objects[ref][0]))
        return seen

    def page_roots(self, ref):
        """The page's own values and those it inherits."""
        page = self.objects.get(ref, ({},))[0]
        roots = [v for k, v in page.items() if k not in SKIPPED] if isinstance(page, dict) else []
        node, depth = page, 0
        while isinstance(node, dict) and depth < MAX_DEPTH:
            parent = node.get("/Parent")
            node = self.objects.get(parent.ref, (None,))[0] if isinstance(parent, Ref) else None
            if isinstance(node, dict):
                roots.extend(node[k] for k in INHERITED if k in node and k not in page)
            depth += 1
        return roots

    def type_of(self, ref):
        value = self.objects.get(ref, (None,))[0]
        return value.get("/Type") if isinstance(value, dict) else None

    def reference_faults(self):
        """{"streams": [...], "pages": [...]}: the module text's reference
        faults, a line each."""
        faults = {"streams": [], "pages": []}
        for holder, (value, _) in self.objects.items():
            # An object stream names the one it extends.
            if isinstance(value, dict) and value.get("/Type") == "/ObjStm":
                value = {k: v for k, v in value.items() if k != "/Extends"}
            stack = [(value, 0)]
            while stack:
                item, depth = stack.pop()
                if depth > MAX_DEPTH:
                    continue
                if isinstance(item, Ref):
                    if self.type_of(item.ref) in ("/ObjStm", "/XRef"):
                        faults["streams"].append("%s names %s, %s" % (holder, item.ref, self.type_of(item.ref)))
                elif isinstance(item, dict):
                    stack.extend((v, depth + 1) for v in item.values())
                elif isinstance(item, list):
                    if len(item) >= 2 and isinstance(item[0], Ref) and isinstance(item[1], str) and item[1] in FITS:
                        page = self.objects.get(item[0].ref, (None,))[0]
                        if page is not None and self.type_of(item[0].ref) != "/Page":
                            faults["pages"].append("%s: a destination names %s, not a page" % (holder, item[0].ref))
                    stack.extend((v, depth + 1) for v in item)
        return faults

    def fingerprint(self, ref, with_data=True):
        value, digest = self.objects[ref]
        if isinstance(value, dict):
            value = {k: v for k, v in value.items() if not (k in ("/Filter", "/DecodeParms") and digest)}
        text = json.dumps(canonical(value), sort_keys=True)
        return hashlib.sha1((text + (digest or "" if with_data else "")).encode()).hexdigest()


class Ref:
    __slots__ = ("ref",)

    def __init__(self, ref):
        self.ref = ref


def canonical(value, depth=0):
    if depth > MAX_DEPTH:
        return "deep"
    if isinstance(value, Ref) or value is None:
        return "R"  # a reference to an object the file lacks is null
    if isinstance(value, dict):
        return {k: canonical(v, depth + 1) for k, v in value.items() if k not in SKIPPED}
    if isinstance(value, list):
        return [canonical(v, depth + 1) for v in value]
    if isinstance(value, float):
        return round(value, 2)
    return value


# ---- qpdf ------------------------------------------------------------------

def qpdf_graph(path, password, with_pages=True):
    cmd = ["qpdf", "--json=2", "--json-key=qpdf"] + (["--json-key=pages"] if with_pages else []) + [path]
    if password:
        cmd.insert(1, "--password=" + password)
    out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=120).stdout
    # Names and strings are given as their bytes, which need not be UTF-8.
    data = json.loads(out.decode("utf-8", "replace"))
    graph = Graph()

    def convert(item):
        if isinstance(item, str) and item.endswith(" R") and item[:1].isdigit():
            return Ref(item)
        if isinstance(item, dict):
            return {k: convert(v) for k, v in item.items()}
        if isinstance(item, list):
            return [convert(v) for v in item]
        return item

    for key, entry in data["qpdf"][1].items():
        if key == "trailer":
            root = entry.get("value", {}).get("/Root")
            graph.root = root if isinstance(root, str) else None
            continue
        ref = key[4:]
        if "stream" in entry:
            graph.objects[ref] = (convert(entry["stream"].get("dict", {})), None)
        else:
            graph.objects[ref] = (convert(entry.get("value")), None)
    graph.pages = [page["object"] for page in data.get("pages", [])]
    return graph


# ---- pikepdf ---------------------------------------------------------------

def pikepdf_graph(path, password):
    import pikepdf
    graph = Graph()
    with pikepdf.open(path, password=password or "") as pdf:
        def ref_of(obj):
            return "%d %d R" % obj.objgen

        def convert(obj, depth=0):
            if depth > MAX_DEPTH:
                return "deep"
            if isinstance(obj, pikepdf.Object) and obj.is_indirect and depth > 0:
                return Ref(ref_of(obj))
            if isinstance(obj, (pikepdf.Dictionary, pikepdf.Stream)):
                return {str(k): convert(obj[k], depth + 1) for k in obj.keys()}
            if isinstance(obj, pikepdf.Array):
                return [convert(v, depth + 1) for v in obj]
            if isinstance(obj, pikepdf.Name):
                return str(obj)
            if isinstance(obj, pikepdf.String):
                return "u:" + bytes(obj).hex()
            if isinstance(obj, bool) or obj is None:
                return obj
            try:
                number = float(obj)
                return int(number) if number == int(number) else number
            except (TypeError, ValueError):
                return str(obj)

        for obj in pdf.objects:
            if obj is None or not isinstance(obj, pikepdf.Object) or not obj.is_indirect:
                continue
            try:
                ref = ref_of(obj)
            except Exception:
                continue
            digest = None
            if isinstance(obj, pikepdf.Stream):
                try:
                    data = obj.read_bytes() if int(obj.get("/Length", 0)) <= MAX_STREAM else b""
                    # white space at the end is no content (a stream whose
                    # /Length is wrong is read to "endstream")
                    digest = hashlib.sha1(data.rstrip()).hexdigest()
                except Exception:
                    digest = "undecoded"
            graph.objects[ref] = (convert(obj), digest)
        graph.pages = [ref_of(page.obj) for page in pdf.pages]
        graph.root = ref_of(pdf.Root)
    return graph


def check(reader, source, output, deleted, password):
    """The figures of the check (module text), read by `reader`."""
    load = qpdf_graph if reader == "qpdf" else pikepdf_graph
    result = {"reader": reader}
    try:
        src = load(source, password)
    except Exception as error:
        return dict(result, source_error=str(error)[:200])
    try:
        out = load(output, password)
    except Exception as error:
        return dict(result, error=str(error)[:200])
    result["pages"] = [len(src.pages), len(out.pages)]
    if reader == "qpdf":
        result["refs"] = refs_beside(out.reference_faults(), src.reference_faults())
    if deleted > len(src.pages):
        return result
    kept_pages = [p for i, p in enumerate(src.pages, 1) if i != deleted]
    kept = set()
    for page in kept_pages:
        kept |= src.reach(src.page_roots(page))
    catalog = src.reach([Ref(src.root)]) if src.root else set()
    gone = src.reach(src.page_roots(src.pages[deleted - 1])) - kept - catalog
    out_reached = set()
    for page in out.pages:
        out_reached |= out.reach(out.page_roots(page))
    want = collections.Counter(src.fingerprint(r) for r in kept)
    have = collections.Counter(out.fingerprint(r) for r in out_reached)
    # A stream the output holds in a filter the reader cannot decode (an
    # image written anew in another codec) stands for one of its shape.
    spare = collections.Counter(out.fingerprint(r, False) for r in out_reached if out.objects[r][1] == "undecoded")
    shapes = {src.fingerprint(r): src.fingerprint(r, False) for r in kept}
    missing = recoded = 0
    for f, n in want.items():
        short = max(0, n - have[f])
        cover = min(short, spare[shapes[f]])
        spare[shapes[f]] -= cover
        missing += short - cover
        recoded += cover
    # Left: more objects of a deleted-only object's kind in the output than
    # the source holds besides the deleted-only ones (so that objects the
    # source holds unreached, and kept, count nothing).
    everywhere = collections.Counter(out.fingerprint(r) for r in out.objects)
    source_all = collections.Counter(src.fingerprint(r) for r in src.objects)
    gone_prints = collections.Counter(src.fingerprint(r) for r in gone)
    result["kept_objects"] = len(kept)
    result["deleted_only"] = len(gone)
    result["missing"] = missing
    result["recoded"] = recoded
    result["left"] = sum(min(n, max(0, everywhere[f] - (source_all[f] - n))) for f, n in gone_prints.items())
    return result


def refs_beside(output, source):
    """The output's reference faults beside the source's: [streams, pages,
    source streams, source pages] and the output's first lines."""
    counts = [len(output["streams"]), len(output["pages"]), len(source["streams"]), len(source["pages"])]
    return {"counts": counts, "lines": (output["streams"] + output["pages"])[:5]}


def refs_worse(refs):
    """"Nrefs" where the output holds more faults of a kind than the source
    (refs_beside), else None."""
    if not refs:
        return None
    streams, pages, source_streams, source_pages = refs["counts"]
    extra = max(0, streams - source_streams) + max(0, pages - source_pages)
    return "%drefs" % extra if extra else None


def file_faults(path, password=None):
    """reference_faults of the file as qpdf reads it; {"error": ...} where it
    cannot."""
    try:
        return qpdf_graph(path, password, False).reference_faults()
    except Exception as error:
        return {"error": str(error)[:200]}


if __name__ == "__main__":
    if sys.argv[1] == "refs":
        print(json.dumps(file_faults(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None)))
        sys.exit(0)
    reader, source, output, page = sys.argv[1:5]
    print(json.dumps(check(reader, source, output, int(page), sys.argv[5] if len(sys.argv) > 5 else None)))
