#!/bin/sh
# Fetches real documents set by other tools from Debian packages, for the
# benchmarks that measure cost on users' documents (none is kept in the
# repository):
#   bench/fetch-docs.sh OUT_DIR
# Without OUT_DIR, $QVT_DOCS_DIR names the folder; one of them is required
# (a build folder's docs/, say: build-rel/docs). The packages are
# downloaded with `apt-get download` (no install, no root needed) into
# $QVT_DOCS_CACHE (default ${XDG_CACHE_HOME:-$HOME/.cache}/qvt-docs), kept
# there so that a second run downloads nothing, and unpacked with `dpkg -x`
# into a temporary folder that is removed afterwards. A document already in
# OUT_DIR with the same bytes is left alone; a package all of whose documents
# are in OUT_DIR is not even unpacked. The joins at the end are made with
# qpdf from documents fetched here (one not in OUT_DIR is made again). The
# names in OUT_DIR stay as listed below; bench/README.md says what each
# document is.
set -eu

out=${1:-${QVT_DOCS_DIR:-}}
if [ -z "$out" ]; then
    echo "usage: bench/fetch-docs.sh OUT_DIR (or set QVT_DOCS_DIR)" >&2
    exit 2
fi
cache=${QVT_DOCS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/qvt-docs}

# name in OUT_DIR | package | path inside the package
docs='
luatex.pdf|texlive-base|usr/share/doc/texlive-doc/luatex/base/luatex.pdf
dvips.pdf|texlive-base|usr/share/doc/texlive-doc/dvips/dvips.pdf
tug2005.pdf|texlive-base|usr/share/doc/texlive-doc/dvipdfmx/tug2005.pdf
pgfmanual.pdf|texlive-pictures-doc|usr/share/doc/texlive-doc/generic/pgf/pgfmanual.pdf
mathspic-source.pdf|texlive-pictures-doc|usr/share/doc/texlive-doc/latex/mathspic/sourcecode113.pdf
source2e.pdf|texlive-latex-base-doc|usr/share/doc/texlive-doc/latex/base/source2e.pdf
source3.pdf|texlive-latex-base-doc|usr/share/doc/texlive-doc/latex/l3kernel/source3.pdf
octave.pdf|octave-doc|usr/share/doc/octave/octave.pdf
asymptote.pdf|asymptote-doc|usr/share/doc/asymptote/asymptote.pdf
solver1.pdf|maxima-share|usr/share/maxima/5.46.0/share/algebra/solver/solver1.pdf
rkf45.pdf|maxima-share|usr/share/maxima/5.46.0/share/contrib/rkf45/rkf45.pdf
debmake-doc.pdf|debmake-doc|usr/share/doc/debmake-doc/debmake-doc.en.pdf
bash.pdf|bash-doc|usr/share/doc/bash/bash.pdf
lilypond-notation.pdf|lilypond-doc-pdf|usr/share/doc/lilypond/html/Documentation/notation.pdf
lilypond-learning.pdf|lilypond-doc-pdf|usr/share/doc/lilypond/html/Documentation/learning.pdf
gs-color-management.pdf|ghostscript-doc|usr/share/doc/ghostscript/GS9_Color_Management.pdf
form-english.pdf|cups-filters|usr/share/cups/data/form_english.pdf
form-russian.pdf|cups-filters|usr/share/cups/data/form_russian.pdf
metre.pdf|texlive-latex-extra-doc|usr/share/doc/texlive-doc/latex/metre/metre.pdf
circ.pdf|texlive-latex-extra-doc|usr/share/doc/texlive-doc/latex/circ/circ.pdf
schulschriften.pdf|texlive-fonts-extra-doc|usr/share/doc/texlive-doc/fonts/schulschriften/schulschriften.pdf
xfig-ref.pdf|xfig-doc|usr/share/doc/xfig/xfig_ref_en.pdf
erlang-system.pdf|erlang-doc|usr/share/doc/erlang-doc/doc/pdf/otp-system-documentation-13.1.5.pdf
erlang-stdlib.pdf|erlang-doc|usr/share/doc/erlang-doc/lib/stdlib-4.2/doc/pdf/stdlib-4.2.pdf
erlang-kernel.pdf|erlang-doc|usr/share/doc/erlang-doc/lib/kernel-8.5.3/doc/pdf/kernel-8.5.3.pdf
r-exts.pdf|r-doc-pdf|usr/share/R/doc/manual/R-exts.pdf
r-intro.pdf|r-doc-pdf|usr/share/R/doc/manual/R-intro.pdf
r-admin.pdf|r-doc-pdf|usr/share/R/doc/manual/R-admin.pdf
r-lang.pdf|r-doc-pdf|usr/share/R/doc/manual/R-lang.pdf
r-faq.pdf|r-doc-pdf|usr/share/R/doc/manual/R-FAQ.pdf
r-data.pdf|r-doc-pdf|usr/share/R/doc/manual/R-data.pdf
r-ints.pdf|r-doc-pdf|usr/share/R/doc/manual/R-ints.pdf
r-refman.pdf|r-doc-pdf|usr/share/R/doc/manual/fullrefman.pdf
'

# Documents joined from the fetched ones with `qpdf --empty --pages`, as a
# user joins manuals, the file identifier made from the content so that
# every run makes the same bytes: name in OUT_DIR | the documents, in order
joins='
texinfo-join.pdf|r-exts.pdf r-intro.pdf r-admin.pdf r-lang.pdf
'

mkdir -p "$out" "$cache"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

packages=$(printf '%s\n' "$docs" | awk -F'|' 'NF == 3 { print $2 }' | sort -u)
status=0
for package in $packages; do
    missing=0
    for name in $(printf '%s\n' "$docs" | awk -F'|' -v p="$package" '$2 == p { print $1 }'); do
        [ -s "$out/$name" ] || missing=1
    done
    [ $missing -eq 1 ] || continue

    deb=$(ls "$cache/${package}"_*.deb 2>/dev/null | head -n 1 || true)
    if [ -z "$deb" ]; then
        (cd "$cache" && apt-get download "$package") || { status=1; continue; }
        deb=$(ls "$cache/${package}"_*.deb | head -n 1)
    fi
    rm -rf "$tmp/root"
    dpkg -x "$deb" "$tmp/root"
    printf '%s\n' "$docs" | awk -F'|' -v p="$package" '$2 == p { print $1 "|" $3 }' |
    while IFS='|' read -r name path; do
        if [ ! -f "$tmp/root/$path" ]; then
            echo "fetch-docs: $path is not in $(basename "$deb")" >&2
            exit 1
        fi
        if ! cmp -s "$tmp/root/$path" "$out/$name"; then
            cp "$tmp/root/$path" "$out/$name"
        fi
    done || status=1
    rm -rf "$tmp/root"
done

printf '%s\n' "$joins" | awk -F'|' 'NF == 2' |
while IFS='|' read -r name parts; do
    [ -s "$out/$name" ] && continue
    set --
    for part in $parts; do set -- "$@" "$out/$part"; done
    qpdf --deterministic-id --empty --pages "$@" -- "$tmp/$name" && mv "$tmp/$name" "$out/$name" ||
        { echo "fetch-docs: qpdf could not join $name" >&2; exit 1; }
done || status=1

for name in $(printf '%s\n' "$docs" "$joins" | awk -F'|' 'NF >= 2 { print $1 }'); do
    [ -s "$out/$name" ] || { echo "fetch-docs: $out/$name missing" >&2; status=1; }
done
exit $status
