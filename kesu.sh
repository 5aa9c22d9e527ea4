#!/usr/bin/env bash
# The project's one entry script: set-up, build, run, test.
#
#   ./kesu.sh run [args]   build (release) and run the host program's main job
#                          (the silent calculation of the G1 example; with
#                          args: kesuhost calc|export|targets ...)
#   ./kesu.sh test         build with AddressSanitizer + UBSan and run every test
#                          (and every benchmark once, briefly)
#   ./kesu.sh edit [file]  build (release) and open a position at the X display
#                          (the G1 example, copied, by default)
#   ./kesu.sh build        build (release) only
#   ./kesu.sh bench        build and run the benchmarks (all of them, even
#                          after one fails; then the run fails)
#   ./kesu.sh fuzz [secs]  build the libFuzzer targets with clang and run each briefly
#                          (the inputs kept in fuzz/corpus/<target> replayed first)
#   ./kesu.sh deps         install the Debian packages the build needs
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
JOBS=${KESU_JOBS:-$(nproc)}

# The one list of Debian packages the project needs.
DEBIAN_PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev libssl-dev zlib1g-dev libminizip-dev libcurl4-openssl-dev
  libcairo2-dev libpango1.0-dev fonts-liberation fonts-dejavu-core
  libmuparser-dev python3 python3-pyftpdlib
  libemf-dev libreoffice-draw-nogui
  libemf2svg-dev librsvg2-dev unrtf libreoffice-writer-nogui poppler-utils qpdf python3-docx
  libx11-dev libxext-dev xvfb xdotool
)

missing_packages() {
  local p
  for p in "${DEBIAN_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

deps() {
  local missing
  missing=$(missing_packages | tr '\n' ' ')
  [ -z "${missing// /}" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    exit 1
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq $missing >/dev/null
}

# configure <build dir> <cmake options...>
configure() {
  local dir=$1
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@"
  else
    cmake -S "$ROOT" -B "$dir" "$@" >/dev/null
  fi
}

werror() { [ "${CI:-}" = "true" ] && echo "-DKESU_WERROR=ON" || echo "-DKESU_WERROR=OFF"; }

build_release() {
  deps
  configure "$ROOT/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESU_TESTS=OFF "$(werror)"
  cmake --build "$ROOT/build/release" -j "$JOBS"
}

# An optimised build keeps only the libraries a program takes code from; the
# controls that register themselves when their library loads must still be
# there. The tests of those libraries and of loading controls by class
# identifier, built optimised and run.
optimised_check() {
  local dir="$ROOT/build/check"
  configure "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DKESU_TESTS=ON "$(werror)"
  cmake --build "$dir" -j "$JOBS" --target winwindow_tests msftedit_tests richtextbox_tests dizoradi_tests
  ctest --test-dir "$dir" -j "$JOBS" --output-on-failure --timeout 300 \
    -R '^(ControlServerTest|RichEditTest|RichEditPicture|RichTextBox|SessionTest)'
}

# own_home: the calling (sub)shell runs from now on with a temporary home of
# its own (HOME, the XDG folders, the registry store, the temporary folder),
# removed when it ends, so that what it runs never touches the settings or
# the material catalogue of the person who runs it.
own_home() {
  local home
  home=$(mktemp -d "${TMPDIR:-/tmp}/kesu-home-XXXXXX")
  # shellcheck disable=SC2064
  trap "rm -rf '$home'" EXIT
  mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/tmp"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" KESU_REGISTRY="$home/.config/kesu/registry" \
    TMPDIR="$home/tmp" TEST_TMPDIR="$home/tmp"
}

# run_benches <build dir> [args]: every bin/bench_* of the tree, one after
# the other. One that fails (a non-zero exit, a crash, no end within the
# time limit) is named and the others still run; the run fails at its end
# when any did. With KESU_BENCH_SMOKE=1 each measures once and briefly, and
# as many run at once as there are jobs (their figures mean nothing there),
# each printed whole once it ended, in their order.
# They run in a home of their own, each in one of its own when run at once.
run_benches() (
  local dir=$1 b name start rc took
  local failed=()
  shift
  own_home
  local benches=()
  # verdict <name> <exit status> <seconds>: says how it ended, and counts a failure.
  verdict() {
    if [ "$2" != 0 ]; then
      echo "== $1 FAILED after $3 s" >&2
      failed+=("$1")
    else
      echo "== $1 ended after $3 s"
    fi
  }
  for b in "$dir"/bin/bench_*; do
    if [ -x "$b" ]; then benches+=("$b"); fi
  done
  if [ -n "${KESU_BENCH_SMOKE:-}" ] && [ "${KESU_BENCH_SMOKE}" != 0 ] && [ "$JOBS" -gt 1 ]; then
    local out
    out=$(mktemp -d)
    for b in "${benches[@]}"; do
      while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
      name=$(basename "$b")
      (
        own_home
        start=$SECONDS
        rc=0
        timeout "${KESU_BENCH_TIMEOUT:-1800}" "$b" "$@" >"$out/$name.log" 2>&1 || rc=$?
        echo "$rc $((SECONDS - start))" >"$out/$name.rc"
      ) &
    done
    wait
    for b in "${benches[@]}"; do
      name=$(basename "$b")
      echo "== $name"
      cat "$out/$name.log" 2>/dev/null || true
      read -r rc took <"$out/$name.rc" || { rc=1; took=?; }
      verdict "$name" "$rc" "$took"
    done
    rm -rf "$out"
  else
    for b in "${benches[@]}"; do
      name=$(basename "$b")
      echo "== $name"
      start=$SECONDS
      rc=0
      timeout "${KESU_BENCH_TIMEOUT:-1800}" "$b" "$@" || rc=$?
      verdict "$name" "$rc" $((SECONDS - start))
    done
  fi
  if [ ${#failed[@]} -gt 0 ]; then
    echo "benchmarks that failed: ${failed[*]}" >&2
    return 1
  fi
  echo "benchmarks: all ran to their end"
)

cmd=${1:-help}
shift || true
case "$cmd" in
  deps) deps ;;
  build) build_release ;;
  run)
    build_release >&2
    # The programs of a build tree find the source tree's data/ themselves;
    # KESU_ROOT, when set, names other installation files.
    if [ $# -gt 0 ]; then
      exec "$ROOT/build/release/bin/kesuhost" "$@"
    fi
    # The main job: the silent calculation of the G1 example position in a
    # fresh output folder; the host prints the summary and the written files.
    out="$ROOT/build/run/$(date +%Y%m%d-%H%M%S)-$$"
    mkdir -p "$out"
    cp "$ROOT/data/examples/KESU_G1.csx" "$out/"
    echo "Output folder: $out"
    exec "$ROOT/build/release/bin/kesuhost" calc "$out/KESU_G1.csx"
    ;;
  edit)
    # The dialogs on the X display; without one, kesuhost says so.
    if [ -z "${DISPLAY:-}" ]; then
      echo "kesu.sh edit needs an X display (DISPLAY is not set)" >&2
      exit 5
    fi
    build_release >&2
    if [ $# -gt 0 ]; then
      exec "$ROOT/build/release/bin/kesuhost" edit "$@"
    fi
    out="$ROOT/build/run/$(date +%Y%m%d-%H%M%S)-$$"
    mkdir -p "$out"
    cp "$ROOT/data/examples/KESU_G1.csx" "$out/"
    echo "Output folder: $out"
    exec "$ROOT/build/release/bin/kesuhost" edit "$out/KESU_G1.csx"
    ;;
  test)
    deps
    # The benchmarks are built in the same tree (no library twice) and run
    # once briefly at the end, so that a change that breaks one shows.
    configure "$ROOT/build/asan" -DCMAKE_BUILD_TYPE=Debug -DKESU_SANITIZE=ON -DKESU_TESTS=ON -DKESU_BENCH=ON \
      "$(werror)"
    cmake --build "$ROOT/build/asan" -j "$JOBS"
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    # The full run also converts with the office suite (where installed); a
    # developer's quick ctest run leaves those slow conversions out.
    export KESU_OFFICE_TESTS=${KESU_OFFICE_TESTS:-1}
    optimised_check
    # LeakSanitizer's own tracer now and then crashes while it checks a busy
    # process at its exit ("LeakSanitizer has encountered a fatal error"), a
    # fault of the tool and not a leak: only such a test runs once more, and
    # the run names it at its end. Any other failure fails the run.
    # The benchmarks' smoke run comes first, so that the tests' summary line
    # ends the output. Every suite and benchmark has a home of its own; the
    # run fails when the real one's data of this system changed meanwhile.
    status=0
    record=$(mktemp)
    python3 "$ROOT/cmake/home_watch.py" save "$record"
    echo "== the benchmarks, a smoke run (their figures mean nothing here)"
    # Without the leak checker: the run shows that each benchmark still runs
    # to its end, and the tracer's crashes at a busy process's exit would
    # fail it for the tool's fault (the tests check for leaks).
    ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" KESU_BENCH_SMOKE=1 KESU_BENCH_TIMEOUT=600 \
      run_benches "$ROOT/build/asan" || status=1
    python3 "$ROOT/cmake/run_tests.py" "$ROOT/build/asan" -j "$JOBS" --timeout 300 || status=$?
    python3 "$ROOT/cmake/home_watch.py" check "$record" || status=1
    rm -f "$record"
    exit "$status"
    ;;
  bench)
    deps
    configure "$ROOT/build/bench" -DCMAKE_BUILD_TYPE=Release -DKESU_TESTS=OFF -DKESU_BENCH=ON
    cmake --build "$ROOT/build/bench" -j "$JOBS"
    run_benches "$ROOT/build/bench" "$@"
    ;;
  fuzz)
    deps
    secs=${1:-60}
    CC=clang CXX=clang++ configure "$ROOT/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESU_TESTS=OFF \
      -DKESU_FUZZ=ON -DKESU_SANITIZE=ON
    cmake --build "$ROOT/build/fuzz" -j "$JOBS"
    # The kept request of the profile-data library names the profile table
    # by its path in the source tree.
    cd "$ROOT"
    # The targets run in a home of their own (made after the build: the
    # compiler cache lives in the real home).
    own_home
    for f in "$ROOT"/build/fuzz/bin/fuzz_*; do
      [ -x "$f" ] || continue
      name=$(basename "$f")
      # New inputs go to the build folder; the kept inputs of fuzz/corpus/
      # (earlier findings) are replayed first and never written to.
      work="$ROOT/build/fuzz/corpus/${name#fuzz_}"
      kept="$ROOT/fuzz/corpus/${name#fuzz_}"
      mkdir -p "$work" "$ROOT/build/fuzz/artifacts"
      dirs=("$work")
      [ -d "$kept" ] && dirs+=("$kept")
      echo "== $name for ${secs}s"
      # An input that fails is written to the build folder, not the source tree.
      "$f" -max_total_time="$secs" -print_final_stats=1 -artifact_prefix="$ROOT/build/fuzz/artifacts/${name#fuzz_}-" \
        "${dirs[@]}"
    done
    ;;
  *)
    sed -n '3,16p' "$0" | sed 's/^# \{0,1\}//'
    [ "$cmd" = help ] || exit 2
    ;;
esac
