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

# Whether a client of this demo still runs: the program $1 (its path), in the
# demo's home. A client that restarts itself (after a change of language or
# settings) starts its successor before it ends, so the demo server must not
# end with the first client of the demo, only with the last.
kordo_demo_client_laeuft() {
    local programm prozess ziel
    programm="$(readlink -f "$1")"
    # One look at every process's program link: a command per process took
    # tens of seconds on a busy machine.
    while IFS=$'\t' read -r prozess ziel; do
        [ "$ziel" = "$programm" ] || continue
        if tr '\0' '\n' < "$prozess/environ" 2>/dev/null | grep -qxF "HOME=$demohome/home"; then
            return 0
        fi
    done < <(find /proc -mindepth 2 -maxdepth 2 -path '/proc/[0-9]*/exe' -printf '%h\t%l\n' 2>/dev/null)
    return 1
}
