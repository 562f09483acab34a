# Installs the Debian packages given as arguments when any of them is missing.
# Works as root and through sudo; sourced by scripts/run and scripts/test.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Instalando paquetes: ${missing[*]}" >&2
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Runs a command as root: directly when root already, else through sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Makes the named locale (for example es_ES.UTF-8) available when it is not.
ensure_locale() {
  local name=$1 normalized
  normalized=$(echo "$name" | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
  if ! locale -a 2>/dev/null | tr 'A-Z' 'a-z' | grep -qx "$normalized"; then
    as_root localedef -i "${name%%.*}" -f UTF-8 "$name"
  fi
}

# What building and running the program needs (python3-dbf: the SOLUC of the
# example school).
BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config libicu-dev
                qt6-base-dev qt6-translations-l10n libxcb1-dev libchm-dev fp-utils
                python3 python3-dbf)
# What the tests need on top of that.
TEST_PACKAGES=(googletest libgtest-dev python3 python3-dbfread python3-dbf locales
               xvfb xauth x11-utils xdotool xclip imagemagick)
# What the benchmark (bench/run) needs on top of building: GDAL's ogr2ogr,
# the peer it is measured against, and strace, which counts the syncs of a run.
BENCH_PACKAGES=(gdal-bin strace)
# What the Windows build and its tests under Wine need: the MinGW-w64 cross
# compiler (POSIX threads) and Wine; GoogleTest's sources come with googletest;
# wixl builds the installer, msitools reads it back, osslsigncode signs
# (and checks signatures), icoutils redraws the icon and reads the programs'
# resources, openssl makes the tests' throwaway certificate.
# wine64-preloader, which Debian 12's wine64 (8.0) only suggests, keeps the
# addresses that Windows fixes (the shared user data at 0x7ffe0000) free
# before Linux maps anything: without it about one Wine program in five
# thousand ends as it starts, with status 1 and, under WINEDEBUG=-all,
# not a word ("failed to map the shared user data"), and the test that
# started it fails.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 wine64-preloader googletest wixl msitools
                  osslsigncode icoutils openssl)

# Starts Wine's server for the prefix $WINEPREFIX and boots the prefix,
# creating it on first use (about 20 s). Every standard stream goes to
# /dev/null: Wine's services would otherwise inherit the pipes of whoever
# runs the first Wine program (ctest, a build) and keep them open.
start_wine_prefix() {
  mkdir -p "$WINEPREFIX"
  WINEDEBUG=-all wineserver -p </dev/null >/dev/null 2>&1 || true  # already running: kept
  WINEDEBUG=-all wine wineboot </dev/null >/dev/null 2>&1
}

# Stops Wine's server of the prefix $WINEPREFIX and every Wine program of it.
stop_wine_prefix() {
  WINEDEBUG=-all wineserver -k </dev/null >/dev/null 2>&1 || true
}
# What scripts/check-habits needs on top of both builds: the two static
# checkers.
HABITS_PACKAGES=(clang-tidy cppcheck)
# What the fuzz targets need on top of the build (scripts/fuzz): clang and
# its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
