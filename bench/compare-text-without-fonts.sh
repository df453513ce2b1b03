#!/bin/sh
# Compares what a build reads of each file with the font packages present
# and on a machine without any font: a private mount namespace (root, or a
# user namespace) puts an empty folder over every font folder of the
# distribution and over the build's res/Fonts, which holds copies of the
# shipped faces; the CMaps stay. For each file, the text, box, and each
# glyph's text, codes, box and place of every text object
# (tests/install/page_text.c, built against the build) must be the same both
# ways. Then the words of the pages, as qvt-print-text and pdftotext give
# them, with and without the fonts: the totals over the files, and the files
# whose words are not the same both ways, and those whose words are not as
# many as pdftotext's.
#   bench/compare-text-without-fonts.sh BUILD FILE...
# Prints the files that differ and the totals; exits 1 when any file differs.
set -u
build=$(cd "$1" && pwd)
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
here=$(cd "$(dirname "$0")" && pwd)
export PKG_CONFIG_LIBDIR="$build/lib/pkgconfig"
# shellcheck disable=SC2046
cc "$here/../tests/install/page_text.c" $(pkg-config --cflags --libs qvt) -Wl,-rpath,"$build/lib" \
    -o "$tmp/page-text" || exit 2
hide=""
for folder in /usr/share/fonts /usr/local/share/fonts /usr/share/fonts-droid-fallback "$build/res/Fonts"; do
    [ -d "$folder" ] && hide="${hide}mount -t tmpfs qvt-hidden '$folder' && "
done
nofonts() {
    unshare -m --propagation private sh -c "${hide}exec \"\$@\"" sh "$@"
}
if ! nofonts true 2>/dev/null; then
    echo "no private mount namespace here" >&2
    exit 2
fi
words() {
    wc -w < "$1" | tr -d ' '
}
status=0
checked=0
differ=0
ours=0
ours_without=0
peer=0
peer_without=0
words_differ=0
peer_words_differ=0
beside_peer=0
beside_peer_without=0
for file in "$@"; do
    timeout 300 "$tmp/page-text" "$file" > "$tmp/with" 2>&1
    nofonts timeout 300 "$tmp/page-text" "$file" > "$tmp/without" 2>&1
    checked=$((checked + 1))
    if ! cmp -s "$tmp/with" "$tmp/without"; then
        echo "differs: $file"
        differ=$((differ + 1))
        status=1
    fi
    timeout 300 "$build/bin/qvt-print-text" "$file" > "$tmp/text" 2> /dev/null
    nofonts timeout 300 "$build/bin/qvt-print-text" "$file" > "$tmp/text-without" 2> /dev/null
    timeout 300 pdftotext "$file" "$tmp/peer" 2> /dev/null || : > "$tmp/peer"
    nofonts timeout 300 pdftotext "$file" "$tmp/peer-without" 2> /dev/null || : > "$tmp/peer-without"
    a=$(words "$tmp/text")
    b=$(words "$tmp/text-without")
    c=$(words "$tmp/peer")
    d=$(words "$tmp/peer-without")
    ours=$((ours + a))
    ours_without=$((ours_without + b))
    peer=$((peer + c))
    peer_without=$((peer_without + d))
    [ "$a" -eq "$b" ] || words_differ=$((words_differ + 1))
    [ "$c" -eq "$d" ] || peer_words_differ=$((peer_words_differ + 1))
    [ "$a" -eq "$c" ] || beside_peer=$((beside_peer + 1))
    [ "$b" -eq "$d" ] || beside_peer_without=$((beside_peer_without + 1))
done
echo "$checked files compared, $differ read otherwise without the fonts"
echo "words, qvt-print-text: $ours with the fonts, $ours_without without ($words_differ files differ)"
echo "words, pdftotext: $peer with the fonts, $peer_without without ($peer_words_differ files differ)"
echo "files whose words are not as many as pdftotext's: $beside_peer with the fonts, $beside_peer_without without"
exit $status
