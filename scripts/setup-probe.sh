# Sourced by scripts/run setup: kordo_probe_deinstallation FOLDER writes the
# trial installation's uninstall command, FOLDER/uninstall. The installed
# client's uninstaller (PelmoraKordo/bin/uninstall) finds its installation,
# its uninstall entries and the user's shortcuts only in the trial's
# environment, which this command gives it; afterwards it stops the database
# servers the trial started (the database product stays installed with the
# client's uninstall, but nothing of the trial should run on once it is
# removed). A copy of an installation (a backup made with cp -a, whose
# record names the folder it was copied from) is named and left alone.
# Arguments go to the uninstaller.
kordo_probe_deinstallation() {
    local probe="$1"
    cat > "$probe/uninstall" <<SKRIPT
#!/usr/bin/env bash
# The uninstall of the trial installation in $probe.
set -uo pipefail
probe=$(printf '%q' "$probe")
export XAUTHORITY="\${XAUTHORITY:-\$HOME/.Xauthority}"
export ProgramFiles="\$probe/Programme" KORDO_SETUP_SYSTEM_CONFIG="\$probe/System" \\
       XDG_CONFIG_HOME="\$probe/Benutzer" XDG_DATA_HOME="\$probe/Daten" HOME="\$probe/Home" \\
       TMPDIR="\$probe/tmp"
status=0

# The installed clients of the trial, wherever in it they went: below the
# trial's programs, or in the home folder, where a normal account installs.
installationen() {
    find "\$probe" \\( -path "\$probe/Paket" -o -path "\$probe/tmp" \\) -prune -o \\
        -path '*/PelmoraKordo/bin/uninstall' -type f -perm -u+x -print0 2>/dev/null |
        while IFS= read -r -d '' programm; do
            printf '%s\\0' "\$(dirname "\$(dirname "\$programm")")"
        done | sort -zu
}

# The folder the assistant's record of the installation in the folder was
# written for (its line "/ort …"); nothing without a record.
ort_der_installation() {
    local zeile
    while IFS= read -r zeile; do
        case "\$zeile" in "/ort "*) printf '%s' "\${zeile#/ort }"; return ;; esac
    done < "\$1/Installation.lst" 2>/dev/null
}

# A copy of an installation (a backup made with cp -a) has its files and
# its record, which names the folder it was copied from: it is no installed
# client, and its uninstaller is not run for it.
ist_kopie() {
    local ort
    ort=\$(ort_der_installation "\$1")
    [ -n "\$ort" ] && [ "\$(realpath -m -- "\$ort")" != "\$(realpath -m -- "\$1")" ]
}

# The installed clients found, without the copies (those are named).
installierte() {
    local installation
    while IFS= read -r -d '' installation; do
        if ist_kopie "\$installation"; then
            echo "Left alone: \$installation is a copy of the client installed in \$(ort_der_installation "\$installation") (a backup?), not an installation; its own bin/uninstall asks before it removes anything." >&2
            continue
        fi
        printf '%s\\0' "\$installation"
    done < <(installationen)
}

# The folders of uninstallers' copies in the trial's temporary folder.
kopien() {
    find "\$probe/tmp/Vellgrund" -mindepth 1 -maxdepth 1 -type d -print 2>/dev/null | sort
}

# The processes that run a program from the folder (also once the copy has
# deleted its folder, when the system names the program "… (deleted)").
# find ends with 1 on the processes it may not look at: only its output counts.
prozesse_in() {
    local muster
    muster=\$(printf '%s' "\$1" | sed 's/[][*?\\\\]/\\\\&/g')
    find /proc/[0-9]*/exe -maxdepth 0 -lname "\$muster/*" 2>/dev/null |
        sed -e 's#^/proc/##' -e 's#/exe\$##' || true
}

# The uninstaller goes on as a copy of itself in the trial's temporary folder
# (it cannot remove its own folder otherwise): its end is the uninstall's.
# The copy may come up a moment after the uninstaller has ended.
warte_auf_kopie() {
    local ordner="\$1" pids="" versuch
    for versuch in \$(seq 1 100); do
        pids=\$(prozesse_in "\$ordner")
        [ -n "\$pids" ] && break
        [ -d "\$ordner" ] || return 0
        sleep 0.1
    done
    if [ -z "\$pids" ]; then
        echo "The uninstaller's copy in \$ordner did not come up." >&2
        return 1
    fi
    echo "Waiting for the uninstaller's window (process \$(echo \$pids))." >&2
    while [ -n "\$pids" ]; do
        for pid in \$pids; do
            while laeuft "\$pid"; do
                sleep 0.2
            done
        done
        pids=\$(prozesse_in "\$ordner")
    done
}

# Whether the process still runs: an ended one that its parent has not yet
# collected (a zombie) has ended.
laeuft() {
    local zustand
    read -r zustand < "/proc/\$1/stat" 2>/dev/null || return 1
    zustand=\${zustand##*) }
    [ "\${zustand%% *}" != Z ]
}

# The services file records a service whose server was stopped as not
# running, as the assistant's own stop does: the next assistant reads it.
dienst_gestoppt() {
    local dienste="\$probe/System/Vellgrund/Dienste.ini"
    [ -f "\$dienste" ] || return 0
    awk -v programm="\$1" '
        NR == FNR { if (\$0 ~ /^\\[/) gruppe = \$0; else if (\$0 == "Programm=" programm) treffer[gruppe] = 1; next }
        /^\\[/ { gruppe = \$0 }
        (gruppe in treffer) && /^Laeuft=/ { \$0 = "Laeuft=false" }
        { print }' "\$dienste" "\$dienste" > "\$dienste.neu" && cat "\$dienste.neu" > "\$dienste"
    rm -f "\$dienste.neu"
}

mapfile -d '' gefunden < <(installierte)
if [ "\${#gefunden[@]}" = 0 ]; then
    echo "No installed client in \$probe: nothing to uninstall." >&2
fi
# One installation after the other: each uninstaller's window is answered
# and its copy has ended before the next one starts.
nummer=0
for installation in "\${gefunden[@]}"; do
    nummer=\$((nummer + 1))
    [ "\${#gefunden[@]}" = 1 ] || echo "Uninstalling the client in \$installation (\$nummer of \${#gefunden[@]})." >&2
    vorher=\$(kopien)
    "\$installation/bin/uninstall" "\$@" || status=\$?
    while IFS= read -r ordner; do
        [ -n "\$ordner" ] || continue
        warte_auf_kopie "\$ordner" || status=1
    done < <(comm -13 <(printf '%s\\n' "\$vorher") <(kopien))
done

# The database servers the assistant made in the trial that run, as the
# pid files of their data folders: a running one has its postmaster.pid
# naming a live process, and the assistant's note in its database folder
# names this very data folder. A copy the user made (whose note names the
# folder it was copied from) or a stale pid file is left alone.
laufende_server() {
    local pid daten ordner vermerk serverpid
    while IFS= read -r -d '' pid; do
        daten="\$(dirname "\$pid")"
        ordner="\$(dirname "\$daten")"
        [ -x "\$ordner/bin/pg_ctl" ] || continue
        vermerk=""
        IFS= read -r vermerk < "\$ordner/setup-cluster.marker" 2>/dev/null || true
        case "\$vermerk" in data=?*) ;; *) continue ;; esac
        [ "\$(realpath -m -- "\${vermerk#data=}")" = "\$(realpath -m -- "\$daten")" ] || continue
        serverpid=""
        read -r serverpid < "\$pid" 2>/dev/null || true
        case "\$serverpid" in ''|*[!0-9]*) continue ;; esac
        laeuft "\$serverpid" || continue
        printf '%s\\0' "\$daten"
    done < <(find "\$probe" -path "\$probe/Paket" -prune -o -name postmaster.pid -type f -print0 2>/dev/null)
}

mapfile -d '' geblieben < <(installierte 2>/dev/null)
mapfile -d '' server < <(laufende_server)
if [ "\${#geblieben[@]}" != 0 ]; then
    # A server is named only where the trial has one that runs.
    if [ "\${#server[@]}" != 0 ]; then
        echo "The client is still installed in \${geblieben[*]}: the trial's database server runs on." >&2
    else
        echo "The client is still installed in \${geblieben[*]}." >&2
    fi
    exit "\$status"
fi
for daten in "\${server[@]}"; do
    pgctl="\$(dirname "\$daten")/bin/pg_ctl"
    echo "Stopping the trial's database server (\$daten)." >&2
    if [ "\$(id -u)" = 0 ] && [ "\$(stat -c %u "\$daten")" != 0 ]; then
        runuser -u "\$(stat -c %U "\$daten")" -- "\$pgctl" stop -D "\$daten" -m fast -w || { status=1; continue; }
    else
        "\$pgctl" stop -D "\$daten" -m fast -w || { status=1; continue; }
    fi
    dienst_gestoppt "\$pgctl"
done
exit "\$status"
SKRIPT
    chmod 755 "$probe/uninstall"
}
