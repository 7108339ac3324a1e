#!/usr/bin/env bash
# Zentrasound: set up, build, test and run on Debian 12.
#   ./setup.sh test       install what is missing, build, fuzz briefly, run every test
#   ./setup.sh run [ARGS] build and start the program (ARGS: a project file)
#   ./setup.sh build      install what is missing and build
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

# The readers of outside input under libFuzzer for a short while, each on a copy of its corpus.
fuzz() {
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZS_BUILD_FUZZERS=ON -DZS_BUILD_TESTS=OFF -DZS_BUILD_BENCHMARKS=OFF
  cmake --build build-fuzz -j "$JOBS" --target fuzz_library fuzz_description fuzz_project
  for target in library description project; do
    local work
    work=$(mktemp -d)
    cp fuzz/corpus/"$target"/* "$work"/
    echo "Fuzzing the $target reader for ${FUZZ_SECONDS}s"
    QT_QPA_PLATFORM=offscreen build-fuzz/fuzz/fuzz_"$target" -max_total_time="$FUZZ_SECONDS" \
      -rss_limit_mb=2048 -print_final_stats=1 "$work" 2>&1 | tail -n 12
    rm -rf "$work"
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
    sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
