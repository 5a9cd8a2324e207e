#!/usr/bin/env bash
# Runs every fuzz target in a build folder for a bounded time each, with low memory limits so an
# allocation driven by a forged count fails the run.
set -euo pipefail
build_dir=$1
seconds=${2:-30}
shopt -s nullglob
targets=("$build_dir"/fuzz/*_fuzz)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="fuzz/corpus/${name%_fuzz}"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzzing $name for ${seconds}s"
  "$target" "$work" -max_total_time="$seconds" -max_len=65536 -malloc_limit_mb=64 -rss_limit_mb=512 \
    -print_final_stats=0 2>&1 | tail -n 3
  rm -rf "$work"
done
