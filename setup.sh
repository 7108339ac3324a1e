#!/usr/bin/env bash
# Zentrasound: set up, build, test and run on Debian 12.
#   ./setup.sh test       install what is missing, build, fuzz briefly, run every test
#   ./setup.sh run [ARGS] build and start the program (ARGS: a project file)
#   ./setup.sh build      install what is missing and build
#   ./setup.sh fuzz       build and run the fuzz targets (ZS_FUZZ_SECONDS, ZS_FUZZ_LARGE_SECONDS)
#   ./setup.sh bench      build and run the benchmarks
#   ./setup.sh sanitize   build and test with the address and undefined-behaviour sanitizers
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake ninja-build g++ clang pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools
  libqt6sql6-sqlite libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth dbus poppler-utils
)
BUILD=build
JOBS=$(nproc 2>/dev/null || echo 2)
FUZZ_SECONDS=${ZS_FUZZ_SECONDS:-20}
FUZZ_LARGE_SECONDS=${ZS_FUZZ_LARGE_SECONDS:-10}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

build() {
  cmake -S . -B "$BUILD" -G Ninja "$@"
  cmake --build "$BUILD" -j "$JOBS"
}

# Large seeds for each reader: inputs far beyond what the fuzzer makes up by itself.
large_seeds() {
  local target=$1 dir=$2 piece
  case "$target" in
    library)
      cp "$BUILD"/bin/Data/Silencer.dlb "$dir"/silencer-demo.dlb
      ;;
    project)
      piece="$(printf 'x%.0s' $(seq 100))<?p?>"
      { printf '<zentrasound><version>1.9</version><project><projectname>'
        printf "${piece}%.0s" $(seq 5000)
        printf '</projectname></project></zentrasound>'; } > "$dir"/long-name.zs4
      { printf '<zentrasound><version>1.9</version><project'
        seq 60000 | sed 's/.*/ a&="1"/' | tr -d '\n'
        printf '/></zentrasound>'; } > "$dir"/many-attributes.zs4
      ;;
    description)
      for f in fuzz/corpus/description/*; do cat "$f"; done > "$dir"/all.txt
      for _ in $(seq 200); do cat "$dir"/all.txt; done > "$dir"/long.txt
      rm "$dir"/all.txt
      ;;
  esac
}

# Runs one fuzz target; a finding (crash, undefined behaviour, leak, timeout,
# memory limit) fails the run with the fuzzer's whole report.
fuzz_run() {
  local target=$1 corpus=$2 seconds=$3; shift 3
  local log
  log=$(mktemp)
  if ! UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
      build-fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=1 "$@" "$corpus" > "$log" 2>&1; then
    cat "$log"
    echo "Fuzzing the $target reader found a fault (report above)" >&2
    rm -f "$log"
    return 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  rm -f "$log"
}

# The readers of outside input under libFuzzer for a short while, each on a copy
# of its corpus, then once more from large seeds with large inputs allowed.
fuzz() {
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZS_BUILD_FUZZERS=ON -DZS_BUILD_TESTS=OFF -DZS_BUILD_BENCHMARKS=OFF
  cmake --build build-fuzz -j "$JOBS" --target fuzz_library fuzz_description fuzz_project
  for target in library description project; do
    local work large
    work=$(mktemp -d)
    large=$(mktemp -d)
    cp fuzz/corpus/"$target"/* "$work"/
    echo "Fuzzing the $target reader for ${FUZZ_SECONDS}s"
    fuzz_run "$target" "$work" "$FUZZ_SECONDS"
    large_seeds "$target" "$large"
    echo "Fuzzing the $target reader with large inputs for ${FUZZ_LARGE_SECONDS}s"
    fuzz_run "$target" "$large" "$FUZZ_LARGE_SECONDS" -max_len=1048576
    rm -rf "$work" "$large"
  done
}

run_tests() {
  export QT_QPA_PLATFORM=offscreen
  export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
  chmod 700 "$XDG_RUNTIME_DIR"
  ctest --test-dir "$1" --output-on-failure -j "$JOBS"
}

case "${1:-}" in
  test)
    install_missing
    build
    fuzz
    run_tests "$BUILD"
    ;;
  build)
    install_missing
    build
    ;;
  run)
    shift
    install_missing
    build
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
      echo "No display to show Zentrasound on; start it under Xvfb instead: xvfb-run -a ./setup.sh run" >&2
      exit 1
    fi
    exec "$BUILD"/bin/zentrasound "$@"
    ;;
  fuzz)
    install_missing
    build
    fuzz
    ;;
  bench)
    install_missing
    build
    "$BUILD"/bench/zs_benchmarks --benchmark_min_time=0.2
    "$BUILD"/bench/zs_app_benchmarks --benchmark_min_time=0.2
    ;;
  sanitize)
    install_missing
    BUILD=build-sanitize
    build -DZS_SANITIZE=ON -DZS_BUILD_BENCHMARKS=OFF
    run_tests "$BUILD"
    ;;
  *)
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
