# Sourced by play.sh and test.sh: installs the Debian packages a step needs.
#   ddz_setup play   what building and playing the game needs
#   ddz_setup bench  that, plus Google Benchmark
#   ddz_setup test   that, plus the compilers and libraries of the tests, benchmarks and fuzzers
# As root it runs apt-get itself; otherwise it prints the one line to run and stops.

DDZ_PLAY_PACKAGES="cmake ninja-build g++ pkg-config \
libsqlite3-dev rapidjson-dev \
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
libcurl4-openssl-dev libtinyxml2-dev libcpp-httplib-dev android-liblog-dev \
fonts-wqy-microhei espeak-ng lame sox python3"

DDZ_TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev clang openjdk-17-jdk-headless"

# The phone check: the match core cross-built for 64-bit ARM and run under qemu, with the
# arm64 libraries it links (Debian's multiarch packages).
DDZ_ARM64_PACKAGES="g++-aarch64-linux-gnu qemu-user libsqlite3-dev:arm64 libgtest-dev:arm64 \
libgmock-dev:arm64 android-liblog-dev:arm64"

# The sanitizer and libFuzzer runtime that matches the clang in use: the versioned package of
# the installed clang when the release has it, else the release's default one.
ddz_clang_rt_package() {
    local major=""
    if command -v clang >/dev/null 2>&1; then
        major=$(clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n 1)
    fi
    if [ -n "$major" ] && apt-cache show "libclang-rt-$major-dev" >/dev/null 2>&1; then
        echo "libclang-rt-$major-dev"
    else
        echo "libclang-rt-dev"
    fi
}

ddz_missing() {
    local missing=""
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
            || missing="$missing $p"
    done
    echo "$missing"
}

ddz_install() {
    local what=$1
    shift
    local missing
    missing=$(ddz_missing "$@")
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "installing what $what needs:$missing ..."
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends $missing >/dev/null \
            || { echo "setup: apt-get failed; run it by hand: apt-get install$missing" >&2; exit 1; }
    else
        echo "setup: $what needs Debian packages that are missing. Run this once, then start again:" >&2
        echo "  sudo apt-get install$missing" >&2
        exit 1
    fi
}

# arm64 packages install only once dpkg knows the architecture.
ddz_add_arm64() {
    dpkg --print-foreign-architectures | grep -qx arm64 && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "adding the arm64 architecture to dpkg for the phone check ..."
        dpkg --add-architecture arm64
    else
        echo "setup: the phone check needs arm64 packages. Run this once, then start again:" >&2
        echo "  sudo dpkg --add-architecture arm64" >&2
        exit 1
    fi
}

ddz_setup() {
    case "${1:-play}" in
        play) ddz_install "playing" $DDZ_PLAY_PACKAGES ;;
        bench)
            ddz_install "playing" $DDZ_PLAY_PACKAGES
            ddz_install "benchmarking" libbenchmark-dev
            ;;
        test)
            ddz_install "playing" $DDZ_PLAY_PACKAGES
            # clang first, so that its runtime package can be matched to its version.
            ddz_install "testing" $DDZ_TEST_PACKAGES
            ddz_install "testing" "$(ddz_clang_rt_package)"
            ddz_add_arm64
            ddz_install "the phone check" $DDZ_ARM64_PACKAGES
            ;;
        *) echo "setup: unknown step $1" >&2; exit 2 ;;
    esac
}

ddz_jobs() { nproc 2>/dev/null || echo 2; }
