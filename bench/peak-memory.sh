#!/bin/sh
# The peak resident size of drawing pages, ours beside mutool's, in turn:
#   bench/peak-memory.sh BUILD_DIR FILE FIRST-LAST DPI [PAIRS]
# runs BUILD_DIR/bin/bench_page_render FILE FIRST-LAST DPI and
# mutool draw -q -r DPI -c rgb -F ppm -o /dev/null FILE FIRST-LAST (LAST 0:
# every page, "N" for mutool) PAIRS times each (default 5), one after the
# other, each under /usr/bin/time -f %M, and prints the file, the pages, the
# median peaks in KiB (ours, mutool's) and the median of the pairs' ratios.
set -eu
build=$1
file=$2
range=$3
dpi=$4
pairs=${5:-5}
mutool_range=$(echo "$range" | sed 's/-0$/-N/')
i=0
while [ "$i" -lt "$pairs" ]; do
    ours=$(/usr/bin/time -f %M "$build/bin/bench_page_render" "$file" "$range" "$dpi" 2>&1 >/dev/null | tail -n 1)
    peer=$(/usr/bin/time -f %M mutool draw -q -r "$dpi" -c rgb -F ppm -o /dev/null "$file" "$mutool_range" \
        2>&1 >/dev/null | tail -n 1)
    echo "$ours $peer"
    i=$((i + 1))
done | awk -v name="$(basename "$file")" -v range="$range" -v dpi="$dpi" '
function median(values, n,    i, j, t) {
    for (i = 2; i <= n; i++)
        for (j = i; j > 1 && values[j - 1] > values[j]; j--) {
            t = values[j]; values[j] = values[j - 1]; values[j - 1] = t
        }
    return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
}
{ n++; ours[n] = $1; peer[n] = $2; ratio[n] = $1 / $2 }
END { printf "%s %s %s dpi: ours %d KiB, mutool %d KiB, ratio %.2f\n", name, range, dpi,
      median(ours, n), median(peer, n), median(ratio, n) }'
