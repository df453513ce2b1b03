#!/bin/sh
# Makes the large files of the document benchmarks from corpus files, joined
# with qpdf (none is kept in the repository):
#   bench/make-large-files.sh CORPUS_DIR OUT_DIR
# OUT_DIR/pages-N.pdf   N pages (500 to 8,000) of copies of a 99-page unit of
#                       three corpus files (text, fonts, images, outlines),
#                       each copy with objects of its own (qpdf shares the
#                       objects of a file named twice); no information
#                       dictionary
# OUT_DIR/colour.pdf    52 pages with 12 DeviceCMYK and 92 ICCBased images
#                       besides DeviceRGB and DeviceGray ones
# and, where TeX, dvipdfmx, dvips, groff and Ghostscript are installed, text
# documents set by them from generated text (a fixed seed, so the same files
# each time):
# OUT_DIR/tex-manual.pdf        2,001 pages by pdftex (Type 1 fonts)
# OUT_DIR/handbook-dvipdfmx.pdf   262 pages by tex and dvipdfmx
# OUT_DIR/office-groff.pdf        332 pages by groff -man and ps2pdf (Times)
# OUT_DIR/type3-N.pdf           N pages (50, 200, 1000) by tex, dvips with
#                               bitmap fonts made by Metafont, and ps2pdf:
#                               Type 3 fonts whose glyphs are image masks
set -eu
# The corpus's absolute path: the links made in OUT_DIR name its files.
corpus=$(CDPATH= cd -- "$1" && pwd)
out=$2
mkdir -p "$out"

qpdf --empty --pages "$corpus/pdfjs-tracemonkey.pdf" "$corpus/qpdf-page-labels-and-outlines.pdf" \
    "$corpus/pdfjs-pdkids-openoffice.pdf" -- "$out/unit.pdf"
for pages in 500 1000 2000 2500 4000 5000 8000; do
    units=$(( (pages + 98) / 99 ))
    set --
    i=0
    while [ $i -lt $units ]; do
        ln -sf unit.pdf "$out/unit-$i.pdf"
        set -- "$@" "$out/unit-$i.pdf"
        i=$((i + 1))
    done
    qpdf --empty --pages "$@" -- "$out/joined.pdf"
    qpdf --empty --pages "$out/joined.pdf" "1-$pages" -- "$out/pages-$pages.pdf"
done
rm -f "$out/joined.pdf" "$out"/unit-*.pdf

for name in a b c d; do
    ln -sf "$corpus/qpdf-image-streams.pdf" "$out/images-$name.pdf"
done
qpdf --empty --pages "$out/images-a.pdf" "$out/images-b.pdf" "$corpus/pdfjs-tracemonkey.pdf" \
    "$corpus/pypdf-imagemagick-lzw.pdf" "$out/images-c.pdf" "$out/images-d.pdf" \
    "$corpus/pypdf-imagemagick-ascii85.pdf" -- "$out/colour.pdf"
rm -f "$out"/images-*.pdf

command -v pdftex >/dev/null 2>&1 || exit 0
cd "$out"
# Plain TeX of about N pages of a manual: sections, paragraphs in five faces,
# formulas, lists; words from a fixed list.
cat > manual.awk <<'AWK'
BEGIN {
    srand(117);
    n = split("the of a document page font glyph render object stream table file reader writer cache value entry " \
              "image colour profile transform matrix path clip text string code number array dictionary name key " \
              "operator content resource encoding width height size scale point line curve fill stroke pattern " \
              "shading function sample component filter decode encode index offset length count tree node parent " \
              "kid annotation field form widget action destination outline signature security handler password " \
              "permission version header trailer cross reference section chapter manual reference description " \
              "example option default argument result error warning message output input buffer memory thread", w, " ");
    print "\\hsize=6.5in \\vsize=9in \\parindent=1.5em \\baselineskip=12pt";
    print "\\font\\big=cmbx12 \\font\\sc=cmcsc10";
    for (p = 0; p < units * 3; p++) {
        if (p % 9 == 0) printf "\\bigskip\\noindent{\\big %d. Section on %s and %s}\\par\\medskip\n", p / 9 + 1, w[int(rand()*n)+1], w[int(rand()*n)+1];
        len = 90 + int(rand() * 60);
        for (i = 0; i < len; i++) {
            r = rand();
            word = w[int(rand()*n)+1];
            if (r < 0.04) printf "{\\it %s} ", word;
            else if (r < 0.06) printf "{\\bf %s} ", word;
            else if (r < 0.08) printf "{\\tt %s} ", word;
            else if (r < 0.085) printf "{\\sc %s} ", word;
            else if (r < 0.095) printf "$x_{%d}^2+\\alpha_%d\\le\\sum_{i=1}^n y_i$ ", int(rand()*9), int(rand()*9);
            else printf "%s ", word;
            if (rand() < 0.07) printf ", ";
        }
        print ".\\par";
        if (p % 7 == 3) print "$$\\int_0^1 f(t)\\,dt = \\sum_{k=0}^\\infty {a_k\\over k!} + \\sqrt{\\beta^2+\\gamma}$$";
        if (p % 11 == 5) for (j = 1; j <= 4; j++) printf "\\item{%d.} %s %s %s %s %s\\par\n", j, w[int(rand()*n)+1], w[int(rand()*n)+1], w[int(rand()*n)+1], w[int(rand()*n)+1], w[int(rand()*n)+1];
    }
    print "\\bye";
}
AWK
awk -v units=3640 -f manual.awk > manual.tex
pdftex -interaction=batchmode manual.tex >/dev/null
mv manual.pdf tex-manual.pdf
if command -v dvipdfmx >/dev/null 2>&1; then
    awk -v units=475 -f manual.awk > handbook.tex
    tex -interaction=batchmode handbook.tex >/dev/null
    dvipdfmx -q -o handbook-dvipdfmx.pdf handbook.dvi
fi
if command -v dvips >/dev/null 2>&1 && command -v ps2pdf >/dev/null 2>&1; then
    # An empty font map leaves dvips no Type 1 font: it takes bitmaps.
    for pages in 50 200 1000; do
        awk -v units=$((pages * 182 / 100)) -f manual.awk > type3.tex
        tex -interaction=batchmode type3.tex >/dev/null
        dvips -q -u /dev/null -o type3.ps type3.dvi
        ps2pdf type3.ps "type3-$pages.pdf"
    done
fi
if command -v groff >/dev/null 2>&1 && command -v ps2pdf >/dev/null 2>&1; then
    awk 'BEGIN {
        srand(300);
        n = split("the of a document page font glyph render object stream table file reader writer cache " \
                  "value entry image colour profile transform matrix path clip text string code number array " \
                  "office report quarter budget meeting minutes agenda project schedule customer invoice", w, " ");
        print ".TH OFFICE 7";
        for (p = 0; p < 1500; p++) {
            if (p % 8 == 0) printf ".SH %s %s\n.PP\n", w[int(rand()*n)+1], w[int(rand()*n)+1];
            else print ".PP";
            len = 80 + int(rand() * 60);
            line = "";
            for (i = 0; i < len; i++) {
                r = rand(); word = w[int(rand()*n)+1];
                if (r < 0.04) { print line; print ".I " word; line = ""; }
                else if (r < 0.06) { print line; print ".B " word; line = ""; }
                else line = line " " word;
            }
            print line ".";
        }
    }' > office.man
    groff -man -Tps office.man > office.ps
    ps2pdf office.ps office-groff.pdf
fi
rm -f manual.awk manual.tex manual.log handbook.tex handbook.log handbook.dvi type3.tex type3.log type3.dvi \
    type3.ps office.man office.ps
