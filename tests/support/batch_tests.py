#!/usr/bin/env python3
"""Groups a test program's sources into units compiled several to one.

Each test source parses the same large headers and instantiates the same
templates; compiled together they do so once. A unit includes the headers of
all its sources first, then the sources, so each source sees what the
sources before it declare. A source joins a unit only where that cannot
change how any of them reads:

- no source of the unit uses, as a word, a name that another one or the test
  headers it includes declare (a helper, type, constant, enumerator, alias,
  macro or namespace of the tests' own) unless it declares that same thing
  itself, so no call can find another source's overload and no name another
  source's declaration; the words of a source include those of its test
  headers and of the macros it uses;
- every source of the unit has the same using-directives in the same
  namespaces, its test headers' included;
- a source that defines a namespace-level operator or macro, holds a
  preprocessor line other than an include, or that this reader cannot
  follow, is compiled on its own.

The library's headers are the interface the tests are written against and
are not checked: two sources see the same declarations of them.

Usage: batch_tests.py [--forced=HEADER ...] OUT_DIR NAME SIZE INCLUDE_ROOT [GROUP:SOURCE ...]

A forced header is one the compiler includes before every source.

Sources of different groups (their own compile options) never share a unit.
Writes OUT_DIR/NAME_K.cpp for each unit of more than one source (rewritten
only when its text changes, so that an unchanged unit is not recompiled),
naming headers and sources by their paths under INCLUDE_ROOT, so that a
unit's text is the same in every checkout. Prints one line per source to
compile, "GROUP<tab>PATH": the units, then the sources compiled on their own.
"""

import os
import re
import sys

KEYWORDS = {
    "alignas", "auto", "bool", "char", "const", "constexpr", "double", "explicit", "extern",
    "float", "inline", "int", "long", "mutable", "noexcept", "override", "short", "signed",
    "static", "std", "thread_local", "unsigned", "virtual", "void", "volatile", "final",
    "size_t", "struct", "class", "enum", "union", "typename", "template", "decltype",
}
# gtest's test definitions: the classes they declare are named after both of
# their arguments, so two sources defining the same one fail to compile.
TEST_MACROS = {"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P", "INSTANTIATE_TEST_SUITE_P",
               "TYPED_TEST_SUITE", "TYPED_TEST_SUITE_P", "REGISTER_TYPED_TEST_SUITE_P",
               "INSTANTIATE_TYPED_TEST_SUITE_P", "GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST"}

TOKEN = re.compile(r"[A-Za-z_]\w*|\d[\w.']*|::|->|\S")


class Unreadable(Exception):
    pass


def is_word(token):
    return token[0].isalpha() or token[0] == "_"


LEXEMES = re.compile(
    r"(?P<directive>^[ \t]*#(?:[^\n]*\\\n)*[^\n]*)"
    r"|(?P<comment>//[^\n]*|/\*.*?\*/)"
    r"|(?P<raw>(?:u8|u|U|L)?R\"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)\")"
    r"|(?P<number>\b\d[\w']*)"
    r"|(?P<identifier>[A-Za-z_]\w*)"
    r"|(?P<string>\"(?:\\.|[^\"\\\n])*\"|'(?:\\.|[^'\\\n])*')"
    r"|(?P<open>/\*|\"|')",
    re.M | re.S)


def strip(text):
    """Removes comments and the contents of string and character literals;
    returns the code and its preprocessor lines, each marked with whether
    code came before it."""
    directives = []
    code_seen = False

    def replace(m):
        nonlocal code_seen
        kind = m.lastgroup if m.lastgroup != "delim" else "raw"
        if kind == "directive":
            directives.append((m.group(0).strip(), code_seen))
            return "\n" * m.group(0).count("\n")
        if kind == "comment":
            return " " + "\n" * m.group(0).count("\n")
        code_seen = True
        if kind in ("raw", "string"):
            return '""'
        if kind == "open":
            raise Unreadable("unclosed comment or literal")
        return m.group(0)

    return LEXEMES.sub(replace, text), directives


def skip_template_header(toks, i):
    if i < len(toks) and toks[i] == "template" and i + 1 < len(toks) and toks[i + 1] == "<":
        depth = 0
        j = i + 1
        while j < len(toks):
            if toks[j] == "<":
                depth += 1
            elif toks[j] == ">":
                depth -= 1
                if depth == 0:
                    return j + 1
            j += 1
        raise Unreadable("template header")
    return i


def initializer(before):
    """Whether the tokens before a statement's first brace end in an
    initializer (an = outside parentheses, not an operator's name)."""
    depth = 0
    for k, t in enumerate(before):
        if t in ("(", "["):
            depth += 1
        elif t in (")", "]"):
            depth -= 1
        elif t == "=" and depth == 0 and "operator" not in before[max(0, k - 2):k]:
            return True
    return False


def declared_names(stmt):
    """The names a namespace-level statement declares; raises Unreadable for
    what the reader cannot follow or what must be compiled alone."""
    i = skip_template_header(stmt, 0)
    toks = stmt[i:]
    if not toks:
        return set()
    declarator = toks
    for k, t in enumerate(toks):
        if t in ("{", "="):
            declarator = toks[:k]
            break
    if "operator" in declarator and (len(toks) < 2 or toks[0] not in ("struct", "class", "union")):
        raise Unreadable("namespace-level operator")
    head = toks[0]
    if head in TEST_MACROS or head == "static_assert":
        return set()
    if head == "using":
        if len(toks) > 1 and toks[1] == "namespace":
            raise Unreadable("directive handled by the caller")
        if "=" in toks:
            return {toks[1]}
        names = [t for t in toks if is_word(t)]
        if len(names) < 2:
            raise Unreadable("using")
        return {names[-1]}
    if head == "typedef":
        for k in range(len(toks) - 2):
            if toks[k] == "(" and toks[k + 1] == "*":
                return {toks[k + 2]}
        end = toks.index("[") if "[" in toks else len(toks)
        names = [t for t in toks[:end] if is_word(t)]
        if not names:
            raise Unreadable("typedef")
        return {names[-1]}
    if head in ("struct", "class", "union", "enum"):
        k = 1
        while k < len(toks) and toks[k] in ("class", "struct", "alignas", "final"):
            k += 1
        names = set()
        if k < len(toks) and is_word(toks[k]):
            names.add(toks[k])
        # An unscoped enumeration's enumerators belong to its namespace.
        if head == "enum" and toks[1] not in ("class", "struct") and "{" in toks:
            depth = 0
            for k, t in enumerate(toks):
                if t in ("{", "(", "["):
                    depth += 1
                elif t in ("}", ")", "]"):
                    depth -= 1
                elif depth == 1 and toks[k - 1] in ("{", ",") and is_word(t):
                    names.add(t)
        # Declarators after the body: struct X { ... } x, y;
        if "}" in toks:
            after = toks[len(toks) - 1 - toks[::-1].index("}") + 1:]
            names |= {t for t in after if is_word(t)}
        if not names:
            raise Unreadable("type without a name")
        return names
    if head == "extern" and len(toks) > 1 and toks[1] == '""':
        raise Unreadable("linkage block")
    if head == "namespace":
        raise Unreadable("linkage block or alias")
    # Another macro (a gmock matcher, say) declares names this reader does
    # not see.
    if re.fullmatch(r"[A-Z][A-Z0-9_]*", head) and len(toks) > 1 and toks[1] == "(":
        raise Unreadable("macro " + head)
    # A function or a variable: the declarators before any initializer.
    names = set()
    depth = 0
    expecting = True
    last_ident = None
    k = 0
    while k < len(toks):
        t = toks[k]
        # Angle brackets are template arguments in a declarator only; an
        # initializer may compare.
        if t in ("<", ">") and not expecting:
            pass
        elif t in ("(", "[", "{", "<"):
            if t == "(" and depth == 0 and expecting:
                if k + 1 < len(toks) and toks[k + 1] in ("*", "&"):
                    raise Unreadable("declarator in parentheses")
                if last_ident is not None and (k < 2 or toks[k - 2] != "::"):
                    names.add(last_ident)
                expecting = False
            if t == "{" and depth == 0 and expecting and last_ident is not None:
                names.add(last_ident)
                expecting = False
            if t == "[" and depth == 0 and expecting and last_ident is not None:
                names.add(last_ident)
                expecting = False
            depth += 1
        elif t in (")", "]", "}", ">"):
            depth -= 1
        elif depth == 0 and t == "=":
            if expecting and last_ident is not None:
                names.add(last_ident)
            expecting = False
        elif depth == 0 and t == ";":
            if expecting and last_ident is not None:
                names.add(last_ident)
            break
        elif depth == 0 and t == ",":
            if expecting and last_ident is not None:
                names.add(last_ident)
            expecting = True
            last_ident = None
        elif depth == 0 and is_word(t):
            if t not in KEYWORDS:
                last_ident = t
        k += 1
    if not names:
        # A member defined outside its class (X::F) adds no name.
        qualified = any(toks[q] == "::" and q + 2 < len(toks) and toks[q + 2] == "(" for q in range(len(toks)))
        bare_block = toks[0] == "{" and toks[-1] == "}"
        if not qualified and not bare_block:
            raise Unreadable("declaration without a name")
    return names


def keyed(stmt, path, scope):
    """The names a statement declares, each with what it declares: an alias,
    typedef, using-declaration or extern declaration by its text, so that two
    sources declaring the same one in the same namespace declare one thing;
    anything else as its source's own."""
    where = "/".join(scope)
    same_text = stmt[0] in ("using", "typedef", "extern")
    return {(n, ("text", where, " ".join(stmt)) if same_text else (path, where, n))
            for n in declared_names(stmt)}


def read(path, root, header=False):
    """Reads a source, or a header of the test tree (which may also hold
    include guards, conditions and macros). Returns what it declares, the
    words it uses, its using-directives, its includes as written (kind and
    name, a header beside it named from `root`) and the test headers it
    includes."""
    with open(path, encoding="utf-8", errors="replace") as f:
        code, directives = strip(f.read())
    includes = []
    test_headers = []
    declared = set()
    for d, after_code in directives:
        # The unit reads a source's headers before any source: one that
        # includes a header after code of its own would read differently.
        if after_code and not header:
            raise Unreadable("include after code")
        m = re.match(r'#\s*include\s*([<"])([^>"]+)[>"]\s*$', d)
        if not m:
            # A header named by a macro (FreeType's FT_FREETYPE_H).
            m = re.match(r"#\s*include\s+([A-Z][A-Z0-9_]*)\s*$", d)
            if m:
                includes.append(("", m.group(1)))
                continue
            m = re.match(r"#\s*(pragma\s+once|if|ifdef|ifndef|elif|else|endif|define\s+([A-Za-z_]\w*))\b", d)
            if not header or not m:
                raise Unreadable("preprocessor line " + d.split()[0])
            if m.group(2):
                declared.add((m.group(2), ("macro", path, m.group(2))))
            continue
        name = m.group(2)
        if m.group(1) == '"':
            for base in (os.path.dirname(path), root):
                found = os.path.normpath(os.path.join(base, name))
                if os.path.exists(found):
                    test_headers.append(found)
                    if base != root:
                        # Found beside the source: named from the include root.
                        name = os.path.relpath(found, root).replace(os.sep, "/")
                    break
        includes.append((m.group(1), name))
    toks = TOKEN.findall(code)
    words = {t for t in toks if is_word(t)}
    usings = set()
    scope = []          # the namespaces open at this point
    stmt = []
    depth = 0           # brackets open within the current statement
    i = 0
    while i < len(toks):
        t = toks[i]
        if depth == 0 and not stmt and t == "namespace":
            j = i + 1
            name = []
            while j < len(toks) and toks[j] not in ("{", "=", ";"):
                name.append(toks[j])
                j += 1
            if j < len(toks) and toks[j] == "{":
                scope.append("".join(name) or "(anonymous)")
                # A namespace of the tests' own can hide one of the same name
                # further out, as a type or function would.
                parts = [n for n in name if n not in ("::", "inline")]
                for k in range(len(parts)):
                    declared.add((parts[k], ("namespace", "/".join(scope[:-1] + parts[:k + 1]))))
                i = j + 1
                continue
            if j < len(toks) and toks[j] == "=":
                declared.add((name[0], (path, "/".join(scope), name[0])))
                while j < len(toks) and toks[j] != ";":
                    j += 1
                i = j + 1
                continue
            raise Unreadable("namespace")
        if depth == 0 and not stmt and t == "}":
            if not scope:
                raise Unreadable("unbalanced braces")
            scope.pop()
            i += 1
            continue
        if depth == 0 and not stmt and t == ";":
            i += 1
            continue
        stmt.append(t)
        if t in ("(", "[", "{"):
            depth += 1
        elif t in (")", "]", "}"):
            depth -= 1
            if depth < 0:
                raise Unreadable("unbalanced brackets")
            # A function's body ends its definition; a class's body, an
            # initializer's braces and a lambda's body do not.
            if t == "}" and depth == 0:
                opened = stmt.index("{")
                before = stmt[:opened]
                b = skip_template_header(before, 0)
                is_type = b < len(before) and before[b] in ("struct", "class", "union", "enum")
                if not is_type and not initializer(before):
                    declared |= keyed(stmt, path, scope)
                    stmt = []
        elif t == ";" and depth == 0:
            if len(stmt) > 2 and stmt[0] == "using" and stmt[1] == "namespace":
                usings.add("/".join(scope) + ":" + "".join(stmt[2:-1]))
            else:
                declared |= keyed(stmt, path, scope)
            stmt = []
        i += 1
    if stmt or depth or scope:
        raise Unreadable("unfinished statement")
    return declared, words, frozenset(usings), includes, test_headers


def library_headers(source_root):
    """The library's own macros (the words each stands for, by name) and the
    namespaces it declares. Its headers are the interface every test is
    written against; the tests' own declarations are what is checked."""
    macros = {}
    namespaces = set()
    for top in ("CEL", "pdl", "qvt", "tests"):
        for folder, _, files in os.walk(os.path.join(source_root, top)):
            for file in files:
                if not file.endswith(".h"):
                    continue
                with open(os.path.join(folder, file), encoding="utf-8", errors="replace") as f:
                    text = f.read().replace("\\\n", " ")
                for m in re.finditer(r"^\s*#\s*define\s+([A-Za-z_]\w*)(.*)$", text, re.M):
                    words = set(re.findall(r"[A-Za-z_]\w*", m.group(2)))
                    macros.setdefault(m.group(1), set()).update(words)
                if top != "tests":
                    for m in re.finditer(r"\bnamespace\s+([A-Za-z_][\w:]*)\s*\{", text):
                        namespaces.update(m.group(1).split("::"))
    return macros, namespaces


def with_macros(words, macros):
    seen = set(words)
    todo = [w for w in words if w in macros]
    while todo:
        for w in macros[todo.pop()]:
            if w not in seen:
                seen.add(w)
                if w in macros:
                    todo.append(w)
    return seen


class Source:
    """What a test source and the test headers it includes declare and read."""

    def __init__(self, path, root, headers, macros, namespaces, forced=()):
        declared, words, usings, self.includes, direct = read(path, root)
        self.path = path
        self.headers = set()
        todo = list(direct) + [os.path.normpath(f) for f in forced]
        usings = set(usings)
        words = set(words)
        while todo:
            h = todo.pop()
            if h in self.headers:
                continue
            self.headers.add(h)
            if h not in headers:
                headers[h] = read(h, root, header=True)
            h_declared, h_words, h_usings, _, h_direct = headers[h]
            declared = declared | h_declared
            words |= h_words
            usings |= h_usings
            todo.extend(h_direct)
        # The library's namespaces are there for every source.
        self.declared = {(n, k) for n, k in declared if not (k[0] == "namespace" and n in namespaces)}
        self.keys = {k for _, k in self.declared}
        self.words = with_macros(words, macros)
        self.usings = frozenset(usings)

    def declares_beyond(self, other):
        """The names this source and its test headers declare that `other`
        does not declare itself."""
        return {n for n, k in self.declared if k not in other.keys}

    def fits_with(self, other):
        return not (self.declares_beyond(other) & other.words) and not (other.declares_beyond(self) & self.words)


def main(argv):
    forced = [a.split("=", 1)[1] for a in argv[1:] if a.startswith("--forced=")]
    argv = [a for a in argv if not a.startswith("--forced=")]
    out_dir, name, size, root = argv[1], argv[2], int(argv[3]), argv[4]
    macros, namespaces = library_headers(os.path.dirname(os.path.abspath(root)))
    headers = {}
    sources = []
    for arg in argv[5:]:
        group, path = arg.split(":", 1)
        sources.append((group, path))
    alone = []
    readable = []
    for group, path in sorted(sources, key=lambda s: s[1]):
        if not path.endswith(".cpp"):
            alone.append((group, path))
            continue
        try:
            readable.append((group, Source(path, root, headers, macros, namespaces, forced)))
        except (Unreadable, IndexError, ValueError, OSError, UnicodeError):
            # Whatever this reader cannot follow is compiled on its own.
            alone.append((group, path))
    # Sources that include the same test headers are the likeliest to fit
    # together: taken side by side, in name order within that.
    readable.sort(key=lambda s: (s[0], sorted(s[1].usings), sorted(s[1].headers), s[1].path))
    units = []          # [group, usings, [Source]]
    for group, source in readable:
        for unit in units:
            if unit[0] != group or unit[1] != source.usings or len(unit[2]) >= size:
                continue
            if all(source.fits_with(member) for member in unit[2]):
                unit[2].append(source)
                break
        else:
            units.append([group, source.usings, [source]])
    os.makedirs(out_dir, exist_ok=True)
    lines = []
    index = 0
    for group, _, members in units:
        if len(members) == 1:
            alone.append((group, members[0].path))
            continue
        # Every header of the unit first, so that no header is read after a
        # source's own declarations; then the sources.
        text = ""
        seen = set()
        for member in members:
            for kind, header in member.includes:
                if (kind, header) not in seen:
                    seen.add((kind, header))
                    text += "#include %s%s%s\n" % (kind, header, {"<": ">", '"': '"', "": ""}[kind])
        for member in members:
            text += '#include "%s"\n' % os.path.relpath(member.path, root).replace(os.sep, "/")
        unit = os.path.join(out_dir, "%s_%d.cpp" % (name, index))
        index += 1
        old = None
        if os.path.exists(unit):
            with open(unit, encoding="utf-8") as f:
                old = f.read()
        if old != text:
            with open(unit, "w", encoding="utf-8") as f:
                f.write(text)
        lines.append("%s\t%s" % (group, unit))
    # Units of an earlier choice that this one no longer has.
    for file in os.listdir(out_dir):
        m = re.fullmatch(re.escape(name) + r"_(\d+)\.cpp", file)
        if m and int(m.group(1)) >= index:
            os.remove(os.path.join(out_dir, file))
    for group, path in sorted(alone, key=lambda s: s[1]):
        lines.append("%s\t%s" % (group, path))
    sys.stdout.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
