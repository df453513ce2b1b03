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
set -eu
corpus=$1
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
