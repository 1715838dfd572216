#!/usr/bin/env bash
# Fuzzes the import/export file reader for about a minute under AddressSanitizer
# and UndefinedBehaviorSanitizer. Builds in build-fuzz/ (kept between runs, as
# is the corpus it grows there) and exits non-zero on any crash, hang, leak or
# sanitizer report.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSTORMLEDGER_FUZZ=ON -DSTORMLEDGER_TESTS=OFF -DSTORMLEDGER_BENCH=OFF
fi
cmake --build "$build" --target fuzz_qviefile --parallel 6
corpus="$build/corpus/qviefile"
artifacts="$build/artifacts"
mkdir -p "$corpus" "$artifacts"
# The first folder takes new inputs; the seeds are only read.
"$build/tests/fuzz/fuzz_qviefile" \
  -max_total_time=60 -rss_limit_mb=2048 -timeout=10 -max_len=16384 \
  -artifact_prefix="$artifacts/" -print_final_stats=1 \
  "$corpus" "$root/tests/fixtures/qvie"
