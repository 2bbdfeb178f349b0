# Sourced by play.sh and test.sh: installs the Debian packages the build needs.
# As root it runs apt-get itself; otherwise it prints the one line to run and stops.

DDZ_PACKAGES="cmake ninja-build g++ pkg-config clang libclang-rt-14-dev \
libsqlite3-dev rapidjson-dev libgtest-dev libgmock-dev libbenchmark-dev \
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
libcurl4-openssl-dev libtinyxml2-dev libcpp-httplib-dev android-liblog-dev \
fonts-wqy-microhei espeak-ng lame sox python3"

ddz_setup() {
    local missing=""
    for p in $DDZ_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
            || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "setup: installing$missing"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends $missing >/dev/null \
            || { echo "setup: apt-get failed; run it by hand: apt-get install$missing" >&2; exit 1; }
    else
        echo "setup: missing Debian packages. Run this once, then start again:" >&2
        echo "  sudo apt-get install$missing" >&2
        exit 1
    fi
}

ddz_jobs() { nproc 2>/dev/null || echo 2; }
