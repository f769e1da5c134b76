# Sourced by scripts/run --demo: the demo's folder (KORDO_DEMO_HOME, default
# ~/.cache/kordo-demo) in $demohome and the environment that keeps everything
# the demo writes in there, so the user's real home and the build folder stay
# untouched: the home (log files, the catalogue cache and the target bonuses
# under "AppData"), settings, data, caches, temporary files and, without a
# fit one of the session's, the runtime folder. A locale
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
# Qt wants a runtime folder of the user's alone and warns at every start of
# a program without one (a root shell, a container, a session over ssh): the
# login session's is kept where it is fit, else the demo has its own.
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ] || [ ! -O "$XDG_RUNTIME_DIR" ] \
   || [ "$(stat -c %a "$XDG_RUNTIME_DIR")" != 700 ]; then
    mkdir -p "$demohome/runtime"
    chmod 700 "$demohome/runtime"
    export XDG_RUNTIME_DIR="$demohome/runtime"
fi
sprache="${LC_ALL:-${LANG:-}}"
case "${sprache%%.*}" in
    "" | C | POSIX) export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 ;;
esac
unset sprache
# The demo's passwords stay in its own settings, out of the desktop's secret
# store, where they could meet a real profile of the same name: the session
# bus named here does not exist.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$demohome/kein-bus"

# The process id of a running program $1 (its path) in the demo's home, the
# first found; fails when none runs. A client that restarts itself (after a
# change of language or settings) starts its successor before it ends, so
# the demo server must not end with the first client of the demo, only with
# the last; a demo server runs whoever started it (scripts/run --demo or
# --demo-server).
kordo_demo_prozess() {
    local programm prozess ziel
    programm="$(readlink -f "$1")"
    # One look at every process's program link: a command per process took
    # tens of seconds on a busy machine. A program built anew meanwhile runs
    # from the replaced file.
    while IFS=$'\t' read -r prozess ziel; do
        [ "$ziel" = "$programm" ] || [ "$ziel" = "$programm (deleted)" ] || continue
        if grep -qzxF "HOME=$demohome/home" "$prozess/environ" 2>/dev/null; then
            echo "${prozess#/proc/}"
            return 0
        fi
    done < <(find /proc -mindepth 2 -maxdepth 2 -path '/proc/[0-9]*/exe' -printf '%h\t%l\n' 2>/dev/null)
    return 1
}

# Whether a client of this demo still runs: the program $1 (its path).
kordo_demo_client_laeuft() {
    kordo_demo_prozess "$1" >/dev/null
}

# The demo's starts and the end of its server are decided one at a time,
# under the lock of the demo folder: a start never joins a server whose
# script has decided to end it (a start just after "Beenden" joined a server
# that was going, and the client met a refused connection), and a server is
# never ended while a start that joins it is on its way to its client. Takes
# the lock on the file descriptor kordo_demo_sperre, waiting while the end of
# a server runs.
kordo_demo_sperren() {
    exec {kordo_demo_sperre}>>"$demohome/demo.lock"
    if ! flock -n "$kordo_demo_sperre"; then
        echo "The demo server of this demo ($demohome) is ending or another start runs: waiting for it." >&2
        flock "$kordo_demo_sperre"
    fi
}

kordo_demo_entsperren() {
    exec {kordo_demo_sperre}>&-
}

# The start time of the process $1 (in clock ticks since boot), which stays
# when it runs another program; fails when it does not run.
kordo_demo_prozessbeginn() {
    local stat
    stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 1
    # The fields after the program's name, which may hold blanks: the
    # start time is the 20th of them.
    set -- ${stat##*) }
    [ -n "${20:-}" ] || return 1
    echo "${20}"
}

# A start that joins the running server notes itself (its process, which
# becomes the client, and when it began) before it gives up the lock; the
# server's script counts it as a client of the demo while it lives.
kordo_demo_beitritt_merken() {
    kordo_demo_prozessbeginn "$$" > "$demohome/beitritt.$$"
}

# Whether a start that joined the server is still on its way to its client,
# or is that client; notes of ended ones go.
kordo_demo_beitritt_laeuft() {
    local notiz prozess beginn laeuft=1
    for notiz in "$demohome"/beitritt.*; do
        [ -e "$notiz" ] || continue
        prozess="${notiz##*.}"
        beginn="$(kordo_demo_prozessbeginn "$prozess")" || beginn=""
        if [ -n "$beginn" ] && [ "$beginn" = "$(cat "$notiz" 2>/dev/null)" ]; then
            laeuft=0
        else
            rm -f "$notiz"
        fi
    done
    return "$laeuft"
}

# Runs the demo server $1 alone, with the further arguments, in the
# foreground (scripts/run --demo-server); while a demo server of this demo
# runs already it starts none: a second one would take other ports and
# rewrite the ports file and the client settings against the same database.
kordo_demo_server_allein() {
    local server="$1" laufend=""
    shift
    if laufend="$(kordo_demo_prozess "$server")"; then
        echo "A demo server of this demo ($demohome) already runs (process $laufend): end it first" \
             "(kill $laufend)." >&2
        exit 1
    fi
    # The catalogue's certificate goes where the demo's clients look for it.
    # The server says in words where it listens and as whom the client logs
    # in; its line for a starting script stays off the terminal.
    echo "The demo server alone, in the foreground (process $$); Ctrl+C ends it." >&2
    exec "$server" --zertifikat "$demohome/katalog-zertifikat.pem" "$@" >/dev/null
}

# Starts the demo: the demo server $2, with the arguments up to "--", and
# the client $1, with those after it, against it; the server ends when no
# client of the demo runs any more. While a client of this demo runs, it
# starts no server and writes nothing (a second server would take new ports
# and rewrite the ports file, the client settings and the certificate, and
# the running client would move to it): only the client starts, which hands
# over to the running one and ends. A demo server of this demo that runs
# without a client (restarted alone with scripts/run --demo-server) is
# joined: the client starts against it, logged in as the customer --kunde
# names, and the server runs on after it.
kordo_demo_starten() {
    local client="$1" server="$2" zeile="" status=0 kunde="" neu=0 laufend=""
    local serverargumente=()
    shift 2
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        serverargumente+=("$1")
        case "$1" in
            --kunde) kunde="${2:-}" ;;
            --neu) neu=1 ;;
        esac
        shift
    done
    if [ $# -gt 0 ]; then
        shift
    fi
    # The demo's catalogue speaks TLS with a throw-away certificate: the demo
    # server writes it into the demo folder, and only the demo's client runs
    # trust it.
    local zertifikat="$demohome/katalog-zertifikat.pem"
    export KORDO_ZUSATZ_ZERTIFIKATE="$zertifikat"
    kordo_demo_sperren
    if kordo_demo_client_laeuft "$client"; then
        echo "A client of this demo ($demohome) already runs: it comes to the front;" \
             "no second demo server is started." >&2
        if [ -n "$kunde" ] || [ "$neu" = 1 ]; then
            echo "The running client keeps its customer and what was ordered: to log in as another" \
                 "customer (--kunde) or start from the demo data (--neu), end that client first" \
                 "(\"Pelmora\" → \"Beenden\") and run scripts/run --demo ${serverargumente[*]} again." >&2
        fi
        kordo_demo_beitritt_merken
        kordo_demo_entsperren
        exec "$client" "$@"
    fi
    if laufend="$(kordo_demo_prozess "$server")"; then
        if [ "$neu" = 1 ]; then
            echo "The demo server of this demo ($demohome) runs (process $laufend): it keeps what was" \
                 "ordered. To start from the demo data, end it (kill $laufend) and run" \
                 "scripts/run --demo ${serverargumente[*]} again." >&2
            exit 1
        fi
        local profil="" wie=""
        if [ -n "$kunde" ]; then
            profil="$("$server" --nur-profil --kunde "$kunde")" || exit 1
            read -r _ kunde profil <<< "$profil"
            wie=" with the profile \"$profil\" as customer $kunde"
        fi
        echo "The demo server of this demo ($demohome) already runs (process $laufend): the client" \
             "joins it$wie; the server runs on after the client." >&2
        kordo_demo_beitritt_merken
        kordo_demo_entsperren
        exec "$client" "$@"
    fi
    rm -f "$zertifikat"
    # The server does not hold the lock: it ends by this script's decision.
    coproc DEMO { exec {kordo_demo_sperre}>&-; exec "$server" --zertifikat "$zertifikat" "${serverargumente[@]}"; }
    kordo_demo_server="$DEMO_PID"
    trap 'kill "$kordo_demo_server" 2>/dev/null || true; wait "$kordo_demo_server" 2>/dev/null || true' EXIT
    read -r -t 30 zeile <&"${DEMO[0]}" || true
    # The server has said in words where it listens and as whom the client
    # logs in.
    case "$zeile" in
        bereit*) ;;
        *) echo "The demo server did not start." >&2; exit 1 ;;
    esac
    kordo_demo_entsperren
    "$client" "$@" || status=$?
    # A client that restarted itself runs on without this script: the server
    # stays while one of the demo's clients runs, or a start joins it. Once
    # neither is left, the server is ended under the lock, and a start meanwhile
    # waits for it to have gone and starts its own.
    while :; do
        while kordo_demo_client_laeuft "$client"; do
            sleep 1
        done
        kordo_demo_sperren
        if ! kordo_demo_client_laeuft "$client" && ! kordo_demo_beitritt_laeuft; then
            break
        fi
        kordo_demo_entsperren
    done
    kill "$kordo_demo_server" 2>/dev/null || true
    wait "$kordo_demo_server" 2>/dev/null || true
    kordo_demo_entsperren
    exit "$status"
}
