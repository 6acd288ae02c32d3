#!/usr/bin/env bash
# The ZIP control's unpacking under Wine against Info-ZIP's unzip natively,
# on one archive of about 1,000 files and 64 MB, half of it text that
# deflates well and half random bytes that do not (made once with Python's
# zipfile into build/bench/). Each run unpacks into an empty real folder:
# ours into C:\ of a Wine prefix of its own (the tool times UnpackArchive
# itself, so Wine's start-up is left out), unzip -qo into a folder beside
# it (the command's wall time). Prints every run, both medians and their
# ratio; the goal is within 1.5 times unzip.
#
#   scripts/bench-unpack.sh [runs]      (after scripts/test.sh has built it)
set -uo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
source tests/wine/wine_env.sh
wine_env_choose_build || exit 1
exe="$PWD/$(wine_env_build_folder)/tests/wine/unpack_tool.exe"
[ -f "$exe" ] || { echo "build it first: scripts/test.sh" >&2; exit 2; }
command -v unzip >/dev/null || { echo "unzip is missing: scripts/install-deps.sh" >&2; exit 2; }

work="$PWD/build/bench"
archive="$work/bench-1000-files-64mb.zip"
mkdir -p "$work"
if [ ! -f "$archive" ]; then
  python3 - "$archive" <<'EOF'
import random, sys, zipfile
rng = random.Random(20240517)
text = b"".join(b"%06d Zorvane component record, field %d = %x\r\n" % (i, i % 97, i * 7919)
                for i in range(200_000))
total, files, folders = 64 << 20, 1000, 25
# Sizes from about 1 KB to a few MB, scaled to the total.
sizes = [int(2 ** rng.uniform(10, 21)) for _ in range(files)]
sizes = [max(1, s * total // sum(sizes)) for s in sizes]
with zipfile.ZipFile(sys.argv[1] + ".part", "w", zipfile.ZIP_DEFLATED) as z:
    for f in range(folders):
        z.writestr("data/folder%02d/" % f, b"")
    for i, size in enumerate(sizes):
        if i % 2:
            start = rng.randrange(len(text) - size) if size < len(text) else 0
            data = (text * (size // len(text) + 1))[start:start + size]
        else:
            data = rng.randbytes(size)
        z.writestr("data/folder%02d/file%04d.%s" % (i % folders, i, "bin" if i % 2 == 0 else "txt"), data)
EOF
  mv "$archive.part" "$archive" || exit 1
fi
echo "archive: $archive ($(du -m "$archive" | cut -f1) MB packed," \
     "$(unzip -l "$archive" | tail -n1 | awk '{printf "%d MB in %d entries", $1 / 1048576, $2}'))"

trap wine_env_stop EXIT
wine_env_use "$exe" "$work/prefix-$ZORVANE_WINE_ARCH" || exit 1
wine_env_describe "$exe"
# The ZIP control lives on a window, which needs a screen.
wine_env_start_screen 640x480 "$work/screen" || exit 1
wine_env_make_prefix "$work/wineboot.log" || exit 1
"$WINESERVER" -p  # stays up between runs

ours_dir="$WINEPREFIX/drive_c/bench 测试"
theirs_dir="$work/unzip-out"
archive_windows="Z:${archive//\//\\}"

now_ns() { date +%s%N; }
run_ours() {
  rm -rf "$ours_dir"
  sync
  local said
  said=$("$WINELOADER" "$exe" --time "$archive_windows" 'C:\bench 测试\' 2>>"$work/wine.log") ||
    { echo "unpack_tool failed: $said" >&2; return 1; }
  echo "${said%% ms*}"
}
run_unzip() {
  rm -rf "$theirs_dir"
  sync
  local start end
  start=$(now_ns)
  unzip -qo "$archive" -d "$theirs_dir" || return 1
  end=$(now_ns)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.1f", ns / 1e6 }'
}

# One run of each untimed, so that both start with the archive in the cache.
run_ours >/dev/null || exit 1
run_unzip >/dev/null || exit 1
if ! diff -r "$ours_dir" "$theirs_dir" >/dev/null; then
  echo "the two unpackings differ" >&2
  exit 1
fi

ours=() theirs=()
for i in $(seq "$runs"); do
  o=$(run_ours) || exit 1
  t=$(run_unzip) || exit 1
  ours+=("$o") theirs+=("$t")
  echo "run $i: ours $o ms, unzip $t ms"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
mo=$(median "${ours[@]}") mt=$(median "${theirs[@]}")
awk -v o="$mo" -v t="$mt" -v n="$runs" 'BEGIN {
  r = o / t
  printf "median over %d runs: ours %.1f ms, unzip %.1f ms, ratio %.2f (goal 1.5: %s)\n",
         n, o, t, r, r <= 1.5 ? "met" : "missed"
}'
rm -rf "$ours_dir" "$theirs_dir"
