# Shared steps of scripts/run and scripts/test: install what is missing, configure and build.
# Sourced, not run.

VX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
VX_BUILD="$VX_ROOT/build"

# Debian packages the build, the program and the tests need.
VX_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libsqlite3-dev libpq-dev unixodbc-dev libssl-dev libxml2-dev
    libgtest-dev libgmock-dev
    locales
)

# What the tests need beyond the build: a PostgreSQL server and the psqlODBC driver.
VX_TEST_PACKAGES=(postgresql odbc-postgresql)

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

# vx_build [targets...]: configures once, then builds incrementally.
vx_build() {
    if [ ! -f "$VX_BUILD/build.ninja" ]; then
        cmake -S "$VX_ROOT" -B "$VX_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    cmake --build "$VX_BUILD" -- "$@"
}
