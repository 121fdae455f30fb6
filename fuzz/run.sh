#!/usr/bin/env bash
# Builds the fuzz targets with clang in build/fuzz and runs them over their seed corpora.
#   fuzz/run.sh                          every target for a fixed number of inputs (./test)
#   fuzz/run.sh --runs N [TARGET...]     that many inputs each
#   fuzz/run.sh --seconds N [TARGET...]  N seconds each; new inputs collect in build/fuzz/corpus/TARGET
# Targets are the folder names under fuzz/corpus. A crash leaves its input in build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build/fuzz
RUNS=5000
SECONDS_EACH=
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) RUNS="$2"; shift 2 ;;
    --seconds) SECONDS_EACH="$2"; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi

# A build folder made from fuzz/ alone (before the preset) can't be reconfigured: start it anew.
if grep -qs '^CMAKE_HOME_DIRECTORY:INTERNAL=.*/fuzz$' "$BUILD/CMakeCache.txt"; then rm -rf "$BUILD"; fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
mkdir -p "$BUILD/artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=0
for t in "${targets[@]}"; do
  [ -d "fuzz/corpus/$t" ] || { echo "no target $t (see fuzz/corpus)" >&2; exit 2; }
  if [ -n "$SECONDS_EACH" ]; then
    corpus="$BUILD/corpus/$t"
    mkdir -p "$corpus"
    cp -n "fuzz/corpus/$t"/* "$corpus"/
    limit=(-max_total_time="$SECONDS_EACH")
  else
    # A copy, so the inputs libFuzzer adds never land in the repo; a fixed seed repeats the run.
    corpus="$work/$t"
    mkdir -p "$corpus"
    cp "fuzz/corpus/$t"/* "$corpus"/
    limit=(-runs="$RUNS" -seed=1)
  fi
  start=$(date +%s%N)
  if "$BUILD/fuzz_$t" "${limit[@]}" -timeout=10 -artifact_prefix="$BUILD/artifacts/$t-" "$corpus" \
      >"$work/$t.log" 2>&1; then
    ms=$((($(date +%s%N) - start) / 1000000))
    printf 'fuzz %-20s ok (%d.%d s)\n' "$t" $((ms / 1000)) $((ms % 1000 / 100))
  else
    echo "fuzz $t FAILED:"
    tail -n 60 "$work/$t.log"
    failed=1
  fi
done
exit $failed
