#!/usr/bin/env python3
"""Writes the C++ source of the fifteen built-in glyph-name tables.

Usage: generate_encodings.py <data-dir> <texglyphlist.txt> <output.cpp>

Inputs, all in <data-dir>:
  encodings.txt     the single-byte encodings (Standard, MacRoman, WinAnsi,
                    MacExpert, Symbol, ZapfDingbats, PDFDoc)
  glyphlist.txt     the Adobe Glyph List 2.0
  zapfdingbats.txt  the ITC Zapf Dingbats Glyph List 2.0
  additional.txt    further glyph names of math, Arabic and Hebrew fonts
and, from the TeX installation, texglyphlist.txt: the glyph names of TeX
fonts and encodings, of which only the names and their values are read.
The other tables are derived here by fixed rules. Every table starts with
{".notdef", 0}, groups its names by first byte, closes each group with the
separator {kNoName, 1} and ends with the terminator {kNoName, 0}; a record
gives its name as an offset in one block of all the tables' names, so the
tables hold no pointers.
"""
import os
import sys


def read_sections(path):
    sections, current = {}, None
    for line in open(path, encoding="ascii"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("["):
            current = sections.setdefault(line[1:-1], [])
            continue
        code, name = line.split()
        current.append((name, int(code, 16)))
    return sections


def read_list(path):
    records = []
    for line in open(path, encoding="ascii"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        name, values = line.split(";")
        # A sequence of several values keeps its first.
        records.append((name, int(values.split()[0], 16)))
    return records


def read_tex_list(path):
    """Name and value of each entry of texglyphlist.txt: the first of its
    alternatives that is one value of the Basic Multilingual Plane. Entries
    whose alternatives are all sequences or surrogates (TeX's markers
    without a character) give no record: one value cannot stand for them."""
    records = []
    for line in open(path, encoding="ascii"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        name, values = line.split(";")
        for alternative in values.split(","):
            parts = alternative.split()
            if len(parts) != 1:
                continue
            value = int(parts[0], 16)
            if value <= 0xFFFF and not 0xD800 <= value <= 0xDFFF:
                records.append((name, value))
                break
    return sorted(records, key=name_order)


def name_order(record):
    """By first character without case (upper case first), then by bytes,
    then by value."""
    name, value = record
    first = name[0]
    return (first.lower(), first.islower(), name, value)


def byte_order(record):
    return (record[0], record[1])


def adobe(data_dir):
    records = read_list(os.path.join(data_dir, "glyphlist.txt"))
    records = [r for r in records if r[0] not in ("Tcommaaccent", "tcommaaccent")]
    records += [("Tcommaaccent", 0x021A), ("tcommaaccent", 0x021B)]
    doubled = {
        "Delta": (0x0394, 0x2206), "fraction": (0x2044, 0x2215), "hyphen": (0x002D, 0x00AD),
        "macron": (0x00AF, 0x02C9), "mu": (0x00B5, 0x03BC), "Omega": (0x03A9, 0x2126),
        "periodcentered": (0x00B7, 0x2219), "Scedilla": (0x015E, 0xF6C1), "scedilla": (0x015F, 0xF6C2),
        "space": (0x0020, 0x00A0),
    }
    records = [r for r in records if r[0] not in doubled]
    for name, values in doubled.items():
        records += [(name, v) for v in values]
    records += [("rightanglene", 0x2510), ("rightanglenw", 0x250C), ("rightanglese", 0x2518),
                ("rightanglesw", 0x2514)]
    return sorted(records, key=name_order)


def zapf_unicode(data_dir):
    ornaments = {"a89": 0xF8D7, "a90": 0xF8D8, "a93": 0xF8D9, "a94": 0xF8DA, "a91": 0xF8DB, "a92": 0xF8DC,
                 "a205": 0xF8DD, "a85": 0xF8DE, "a206": 0xF8DF, "a86": 0xF8E0, "a87": 0xF8E1, "a88": 0xF8E2,
                 "a95": 0xF8E3, "a96": 0xF8E4}
    records = read_list(os.path.join(data_dir, "zapfdingbats.txt"))
    return sorted(((n, ornaments.get(n, v)) for n, v in records), key=name_order)


# Where an installed dingbats font's Unicode charmap holds the glyphs whose
# built-in code is not their charmap code.
EXT_ZAPF = """a101 00C0 a102 00C2 a103 00C8 a104 00CA a106 00CB a107 00CE a108 00CF a112 00A9 a111 00AE
a110 2122 a109 2039 a120 203A a121 00D9 a122 00DB a124 2030 a125 201C a126 201D a128 00C7 a129 00E7
a130 00D1 a131 00F1 a132 00A1 a133 00BF a134 00A4 a135 00A3 a136 00A5 a137 00A7 a138 0192 a139 00A2
a140 00E2 a141 00EA a142 00F4 a143 00FB a144 00E1 a145 00E9 a146 00F3 a147 00FA a148 00E0 a149 00E8
a150 00F2 a151 00F9 a152 00E4 a153 00EB a154 00F6 a155 00FC a156 00C5 a157 00EE a158 00D8 a159 00C6
a160 00E5 a161 00ED a163 00F8 a164 00E6 a196 00C4 a165 00EC a192 00D6 a166 00DC a167 00C9 a168 00EF
a169 00DF a170 00D4 a171 00C1 a172 00C3 a173 00E3 a162 2192 a174 2302 a175 00CD a176 00CC a177 00D3
a178 00D2 a179 00D5 a193 00F5 a180 0160 a199 0161 a181 00DA a200 0178 a182 00FF a201 0153 a183 00B6
a184 2020 a197 2021 a185 2014 a194 2013 a198 00AD a186 25A0 a195 00AA a187 00BA a188 00AB a189 2022
a190 00BB"""


def ext_zapf(intzapf):
    words = EXT_ZAPF.split()
    values = {words[i]: int(words[i + 1], 16) for i in range(0, len(words), 2)}
    assert len(values) == 90
    return [(n, values.get(n, v)) for n, v in intzapf]


ASCII_CONTROL = [
    ("ACK", 0x06), ("BEL", 0x07), ("BS", 0x08), ("CAN", 0x18), ("CR", 0x0D), ("DC1", 0x11), ("DC2", 0x12),
    ("DC3", 0x13), ("DC4", 0x14), ("DLE", 0x10), ("EM", 0x19), ("ENQ", 0x05), ("EOT", 0x04), ("ESC", 0x1B),
    ("ETB", 0x17), ("ETX", 0x03), ("FF", 0x0C), ("FS", 0x1C), ("GS", 0x1D), ("HT", 0x09), ("IS1", 0x1F),
    ("IS2", 0x1E), ("IS3", 0x1D), ("IS4", 0x1C), ("LF", 0x0A), ("NAK", 0x15), ("NUL", 0x00), ("RS", 0x1E),
    ("SI", 0x0F), ("SO", 0x0E), ("SOH", 0x01), ("SP", 0x20), ("STX", 0x02), ("SUB", 0x1A), ("SYN", 0x16),
    ("US", 0x1F), ("VT", 0x0B),
]


def lucida_math():
    uni = ["0028", "0029", "005B", "005D", "005E", "007B", "007D", "02DC", "2191", "2193", "21D1", "21D3",
           "220F", "2210", "2211", "2216", "221A", "2227", "2228", "2229", "222A", "222B", "222E", "228E",
           "2294", "2295", "2297", "2299", "2308", "2309", "230A", "230B"]
    uni += ["%04X" % v for v in range(0x239B, 0x23AE)] + ["23B7", "27E8", "27E9"]
    records = [("uni" + u, int(u, 16)) for u in uni]
    records += [("bullet", 0x2022), ("fraction", 0x2044)]
    private = """arrowvertexdbl arrowvertx radical.tp radical.vertex uni0028.alt1 uni0028.alt2 uni0028.alt3
    uni0029.alt1 uni0029.alt2 uni0029.alt3 uni005B.alt1 uni005B.alt2 uni005B.alt3 uni005D.alt1 uni005D.alt2
    uni005D.alt3 uni005E.alt1 uni005E.alt2 uni007B.alt1 uni007B.alt2 uni007B.alt3 uni007D.alt1 uni007D.alt2
    uni007D.alt3 uni02DC.alt1 uni02DC.alt2 uni220F.alt uni2210.alt uni2211.alt uni2215.alt1 uni2215.alt2
    uni2215.alt3 uni2216.alt1 uni2216.alt2 uni2216.alt3 uni221A.alt1 uni221A.alt2 uni221A.alt3 uni2227.alt
    uni2228.alt uni2229.alt uni222A.alt uni222B.alt uni222E.alt uni228E.alt uni2294.alt uni2295.alt
    uni2297.alt uni2299.alt uni2308.alt1 uni2308.alt2 uni2308.alt3 uni2309.alt1 uni2309.alt2 uni2309.alt3
    uni230A.alt1 uni230A.alt2 uni230A.alt3 uni230B.alt1 uni230B.alt2 uni230B.alt3 uni23A7.turned
    uni23A9.turned uni23AB.turned uni23AD.turned uni27E8.alt1 uni27E8.alt2 uni27E8.alt3 uni27E9.alt1
    uni27E9.alt2 uni27E9.alt3 vextenddouble vextendsingle""".split()
    assert len(uni) == 54 and len(private) == 73
    records += [(n, 0xE000 + i) for i, n in enumerate(private)]
    return sorted(records, key=byte_order)


def additional(data_dir, adobe_records):
    records = read_list(os.path.join(data_dir, "additional.txt"))
    values = dict(records)
    adobe_values = {}
    for name, value in adobe_records:
        adobe_values.setdefault(name, value)

    def base_value(base):
        return values[base] if base in values else adobe_values[base]

    for base in ("angleleft", "angleright", "backslash", "braceleft", "braceright", "bracketleft",
                 "bracketright", "ceilingleft", "ceilingright", "floorleft", "floorright", "parenleft",
                 "parenright", "radical", "slash"):
        for size in ("big", "Big", "bigg", "Bigg"):
            records.append((base + size, 0x2215 if base == "slash" else base_value(base)))
    nary = {"intersection": 0x22C2, "union": 0x22C3, "logicaland": 0x22C0, "logicalor": 0x22C1,
            "contintegral": 0x222E}
    for base in ("circledot", "circlemultiply", "circleplus", "contintegral", "coproduct", "integral",
                 "intersection", "logicaland", "logicalor", "product", "summation", "union", "unionmulti",
                 "unionsq"):
        for style in ("display", "text"):
            records.append((base + style, nary.get(base) or base_value(base)))
    names = [n for n, _ in records]
    assert len(names) == len(set(names)), "a name twice in the additional glyph names"
    return sorted(records, key=name_order)


class NameBlock:
    """One block of every table's names, each name once, ended by zero
    bytes: a record gives the offset of its name."""

    def __init__(self):
        self.offsets, self.names, self.size = {}, [], 0

    def offset(self, name):
        if name not in self.offsets:
            assert all(32 <= ord(c) < 127 and c not in '"\\' for c in name), name
            self.offsets[name] = self.size
            self.names.append(name)
            self.size += len(name) + 1
        return self.offsets[name]

    def emit(self, out):
        assert self.size < 0xFFFFFFFF
        out.append("const char l_GlyphNames[] =")
        for i in range(0, len(self.names), 8):
            out.append("    " + " ".join('"%s\\0"' % n for n in self.names[i:i + 8]))
        out.append("    ;")
        out.append("")


def emit_table(out, identifier, records, block):
    separator = "    {TextEnc::kNoName, 1},"
    out.append("const TextEnc::GlyphName %s[] = {" % identifier)
    out.append("    {%d, 0}," % block.offset(".notdef"))
    out.append(separator)
    first = None
    for name, value in records:
        assert 0 <= value <= 0xFFFF and name and name != ".notdef"
        if first is not None and name[0] != first:
            out.append(separator)
        first = name[0]
        out.append("    {%d, 0x%04X}, // %s" % (block.offset(name), value, name))
    if first is not None:
        out.append(separator)
    out.append("    {TextEnc::kNoName, 0},")
    out.append("};")
    out.append("")


def check_groups(identifier, records):
    seen, previous = set(), None
    for name, _ in records:
        if name[0] != previous:
            assert name[0] not in seen, "%s: the names beginning with %r are not together" % (identifier,
                                                                                             name[0])
            seen.add(name[0])
            previous = name[0]


def main():
    data_dir, tex_list, output = sys.argv[1], sys.argv[2], sys.argv[3]
    single = read_sections(os.path.join(data_dir, "encodings.txt"))
    by_name = {key: sorted(records, key=name_order) for key, records in single.items()}

    intmacos = [r for r in single["MacRoman"] if r[0] not in ("nbspace", "currency")]
    intmacos += [("notequal", 0xAD), ("infinity", 0xB0), ("lessequal", 0xB2), ("greaterequal", 0xB3),
                 ("partialdiff", 0xB6), ("summation", 0xB7), ("product", 0xB8), ("pi", 0xB9),
                 ("integral", 0xBA), ("Omega", 0xBD), ("radical", 0xC3), ("approxequal", 0xC5),
                 ("Delta", 0xC6), ("lozenge", 0xD7), ("Euro", 0xDB), ("apple", 0xF0)]
    adobe_records = adobe(data_dir)

    tables = [
        ("g_IntEncStandard", "l_IntEncStandardGlyphs", by_name["Standard"]),
        ("g_IntEncMacRoman", "l_IntEncMacRomanGlyphs", by_name["MacRoman"]),
        ("g_IntEncWinAnsi", "l_IntEncWinAnsiGlyphs", by_name["WinAnsi"]),
        ("g_IntEncMacExpert", "l_IntEncMacExpertGlyphs", by_name["MacExpert"]),
        ("g_IntEncSymbol", "l_IntEncSymbolGlyphs", by_name["Symbol"]),
        ("g_IntEncZapfDingbats", "l_IntEncZapfDingbatsGlyphs", by_name["ZapfDingbats"]),
        ("g_IntEncMacOS", "l_IntEncMacOSGlyphs", sorted(intmacos, key=name_order)),
        ("g_IntEncPDF", "l_IntEncPDFGlyphs", by_name["PDFDoc"]),
        ("g_ExtEncZapfDingbats", "l_ExtEncZapfDingbatsGlyphs", ext_zapf(by_name["ZapfDingbats"])),
        ("g_ExtEncSymbol", "l_ExtEncSymbolGlyphs", [(n, v + 0xF000) for n, v in by_name["Symbol"]]),
        ("g_ExtEncASCIIControl", "l_ExtEncASCIIControlGlyphs", ASCII_CONTROL),
        ("g_UniEncAdobe", "l_UniEncAdobeGlyphs", adobe_records),
        ("g_UniEncAdditional", "l_UniEncAdditionalGlyphs", additional(data_dir, adobe_records)),
        ("g_UniEncZapfDingbats", "l_UniEncZapfDingbatsGlyphs", zapf_unicode(data_dir)),
        ("g_UniEncLucidaMath", "l_UniEncLucidaMathGlyphs", lucida_math()),
        ("g_UniEncTeX", "l_UniEncTeXGlyphs", read_tex_list(tex_list)),
    ]

    out = ["// Generated by pdl/dal/fontkit/data/generate_encodings.py; do not edit.",
           '#include "pdl/dal/fontkit/Encoding.h"', "",
           "namespace Talvorennick {", "namespace PDL {", "namespace DAL {", "namespace FontKit {", "",
           "namespace {", ""]
    block, body = NameBlock(), []
    for _, identifier, records in tables:
        check_groups(identifier, records)
        emit_table(body, identifier, records, block)
    block.emit(out)
    out += body
    out.append("} // namespace")
    out.append("")
    for name, identifier, _ in tables:
        out.append("const TextEnc %s(l_GlyphNames, %s);" % (name, identifier))
    out += ["", "} // namespace FontKit", "} // namespace DAL", "} // namespace PDL", "} // namespace Talvorennick",
            ""]
    text = "\n".join(out)
    if not os.path.exists(output) or open(output).read() != text:
        with open(output, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
