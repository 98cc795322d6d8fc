#!/usr/bin/env bash
# Mercalis: install what is missing, build, then
#   ./build.sh [test]  run every test (the Firebird server is started for the server tests)
#   ./build.sh demo    create demo-data/ when missing and run the reference host on it (embedded engine)
#   ./build.sh bench   run the benchmarks
#   ./build.sh package make the Debian package (installed under /usr) into build/
#   ./build.sh fuzz    build the libFuzzer targets with clang into build-fuzz/ and run each for
#                      MERCALIS_FUZZ_SECONDS (default 60) from the seed corpus in fuzz/corpus/
# The build goes to build/ (MERCALIS_BUILD_DIR names another folder).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
ROOT=$PWD
BUILD=${MERCALIS_BUILD_DIR:-$ROOT/build}

PACKAGES=(g++ cmake ninja-build firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-server
          qt6-base-dev libgl-dev fonts-dejavu-core libcurl4-openssl-dev libcpp-httplib-dev pkgconf libxlsxwriter-dev xlsx2csv
          libgtest-dev libbenchmark-dev poppler-utils fonts-liberation qt6-translations-l10n locales)

# The clerks' desktops run pt_BR.UTF-8, and the tests run under it; de_DE.UTF-8 is a second
# locale with a decimal comma that the export tests write under.
LOCALES=(pt_BR.UTF-8 de_DE.UTF-8)

# dpkg-shlibdeps finds the package's dependencies from the libraries it links.
PACKAGE_TOOLS=(dpkg-dev file)

# $@: a command that needs root, run as root
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# $@: the packages to have
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  if ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update
  fi
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -o Acquire::Retries=5 "${missing[@]}"
}

# $@: the locales to have, generated from /etc/locale.gen as Debian keeps them
generate_locales() {
  local missing=() l
  for l in "$@"; do
    locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}" || missing+=("$l")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Generating locales: ${missing[*]}"
  for l in "${missing[@]}"; do
    if grep -q "^# *$l UTF-8" /etc/locale.gen; then
      as_root sed -i "s/^# *$l UTF-8/$l UTF-8/" /etc/locale.gen
    elif ! grep -q "^$l UTF-8" /etc/locale.gen; then
      echo "$l UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    fi
  done
  as_root locale-gen
}

build() {
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  # Keep going past a target that fails, so everything that builds can be tested.
  cmake --build "$BUILD" -- -k 0 || { BUILD_FAILED=1; echo "build: some targets failed" >&2; }
}

run_tests() {
  # shellcheck source=tools/firebird-server.sh
  source "$ROOT/tools/firebird-server.sh"
  trap firebird_server_stop EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  firebird_server_start "$BUILD/firebird-server.log"
  local status=0
  (cd "$BUILD" && ctest --output-on-failure) || status=$?
  firebird_server_stop
  trap - EXIT INT TERM
  if [ "$status" -eq 0 ] && [ "${BUILD_FAILED:-0}" -ne 0 ]; then status=1; fi
  return "$status"
}

run_demo() {
  [ "${BUILD_FAILED:-0}" -eq 0 ] || { echo "demo: the build failed" >&2; return 1; }
  if [ ! -e demo-data/ZEL.ini ]; then "$BUILD/zel-dbinit" demo-data --demo; fi
  ZEL_INI=$ROOT/demo-data/ZEL.ini "$BUILD/zel-host"
}

run_package() {
  [ "${BUILD_FAILED:-0}" -eq 0 ] || { echo "package: the build failed" >&2; return 1; }
  local staging="$BUILD/package"
  cmake -S "$ROOT" -B "$staging" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
  cmake --build "$staging" --target mercalis zel-host zel-dbinit zel-webserver
  (cd "$staging" && cpack -G DEB)
  cp "$staging"/*.deb "$BUILD/"
  ls "$BUILD"/*.deb
}

run_bench() {
  [ "${BUILD_FAILED:-0}" -eq 0 ] || { echo "bench: the build failed" >&2; return 1; }
  local program found=0
  for program in "$BUILD"/bench/bench_*; do
    [ -x "$program" ] || continue
    found=1
    echo "== $(basename "$program")"
    "$program"
  done
  [ "$found" -eq 1 ] || echo "bench: no benchmark programs built"
}

run_fuzz() {
  # Fuzzing is not part of CI, so its compiler is installed here rather than in PACKAGES.
  install_missing clang libclang-rt-dev
  local fuzz_build=${MERCALIS_FUZZ_BUILD_DIR:-$ROOT/build-fuzz} seconds=${MERCALIS_FUZZ_SECONDS:-60} target status=0
  cmake -S "$ROOT" -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERCALIS_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++
  for target in packet_reader inline_parameters extract_server_error parameter_scan; do
    cmake --build "$fuzz_build" --target "fuzz_$target"
  done
  for target in packet_reader inline_parameters extract_server_error parameter_scan; do
    echo "== fuzz_$target for ${seconds}s"
    # New inputs go to the build's own corpus; the seeds in the tree are only read.
    mkdir -p "$fuzz_build/corpus/$target"
    (cd "$fuzz_build" && "./fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 "corpus/$target" "$ROOT/fuzz/corpus/$target") || status=1
  done
  return "$status"
}

command=${1:-test}
case "$command" in
  test | demo | bench | package) ;;
  fuzz) run_fuzz; exit ;;
  *) echo "usage: ./build.sh [test|demo|bench|package|fuzz]" >&2; exit 2 ;;
esac
install_missing "${PACKAGES[@]}"
generate_locales "${LOCALES[@]}"
[ "$command" = package ] && install_missing "${PACKAGE_TOOLS[@]}"
BUILD_FAILED=0
build
case "$command" in
  test) run_tests ;;
  demo) run_demo ;;
  bench) run_bench ;;
  package) run_package ;;
esac
