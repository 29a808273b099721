# Shared steps of scripts/run and scripts/test: install what is missing, configure and build.
# Sourced, not run.

VX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
VX_BUILD="$VX_ROOT/build"

# Debian packages the build, the program and the tests need. fonts-liberation draws the
# windows' Arial and MS Sans Serif with Arial's letter widths.
VX_PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache clang-format
    qt6-base-dev libsqlite3-dev libpq-dev unixodbc-dev libssl-dev libxml2-dev
    libgtest-dev libgmock-dev
    locales fonts-liberation
)

# What the tests need beyond the build: a PostgreSQL server and the psqlODBC driver; an X
# server with the tools that drive the windows on it (xdotool for keys and mouse, xprop for
# window types, xclip for the selections); poppler's tools that read back the PDF files
# reports write.
VX_TEST_PACKAGES=(postgresql odbc-postgresql xvfb xdotool x11-utils xclip poppler-utils)

# Locales the tests switch to (decimal point and decimal comma machines).
VX_LOCALES=(en_US.UTF-8 pt_BR.UTF-8 de_DE.UTF-8)

vx_as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# vx_install_packages [extra packages...]: installs what is missing of VX_PACKAGES and the extras.
vx_install_packages() {
    local missing=()
    local pkg
    for pkg in "${VX_PACKAGES[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        vx_as_root apt-get update -qq
        vx_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
    fi
}

vx_ensure_locales() {
    local have wanted missing=0
    have=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
    for wanted in "${VX_LOCALES[@]}"; do
        local norm
        norm=$(echo "$wanted" | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
        if ! grep -qx "$norm" <<<"$have"; then
            missing=1
            vx_as_root sed -i -E "s/^# *(${wanted//./\\.}) /\\1 /" /etc/locale.gen
            grep -q "^${wanted} " /etc/locale.gen || echo "${wanted} UTF-8" | vx_as_root tee -a /etc/locale.gen >/dev/null
        fi
    done
    if [ "$missing" -eq 1 ]; then
        vx_as_root locale-gen >/dev/null
    fi
}

# vx_build [targets...]: configures once, then builds incrementally. VX_BUILD_DIR and
# VX_CMAKE_OPTIONS select another build folder and options (the sanitizer pass uses them).
vx_build() {
    local dir="${VX_BUILD_DIR:-$VX_BUILD}"
    if [ ! -f "$dir/build.ninja" ]; then
        # shellcheck disable=SC2086
        cmake -S "$VX_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            ${VX_CMAKE_OPTIONS:-} >/dev/null
    fi
    cmake --build "$dir" -- "$@"
}

# vx_check_format: every C++ file of ours is formatted as .clang-format says.
vx_check_format() {
    local files
    mapfile -t files < <(cd "$VX_ROOT" && git ls-files '*.cpp' '*.h' 2>/dev/null ||
        find src tests bench -name '*.cpp' -o -name '*.h')
    (cd "$VX_ROOT" && clang-format --dry-run --Werror "${files[@]}") || {
        echo "Formatting differs from .clang-format; run clang-format -i on the files above." >&2
        return 1
    }
}
