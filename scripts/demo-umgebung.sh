# Sourced by scripts/run --demo: the demo's folder (KORDO_DEMO_HOME, default
# ~/.cache/kordo-demo) in $demohome and the environment that keeps everything
# the demo writes in there, so the user's real home and the build folder stay
# untouched: the home (log files, the catalogue cache and the target bonuses
# under "AppData"), settings, data, caches and temporary files. A locale
# without a language (C, POSIX: the default of many servers and containers)
# gets the German one, which the client's texts are written in and which
# reads file names with umlauts.
demohome="${KORDO_DEMO_HOME:-$HOME/.cache/kordo-demo}"
mkdir -p "$demohome/home" "$demohome/config" "$demohome/data" "$demohome/cache" "$demohome/tmp"
demohome="$(cd "$demohome" && pwd)"
# The X server is still reached with the real home's authority file.
export XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}"
export HOME="$demohome/home" XDG_CONFIG_HOME="$demohome/config" XDG_DATA_HOME="$demohome/data" \
       XDG_CACHE_HOME="$demohome/cache" TMPDIR="$demohome/tmp"
sprache="${LC_ALL:-${LANG:-}}"
case "${sprache%%.*}" in
    "" | C | POSIX) export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 ;;
esac
unset sprache
# The demo's passwords stay in its own settings, out of the desktop's secret
# store, where they could meet a real profile of the same name: the session
# bus named here does not exist.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$demohome/kein-bus"
