# Sourced by scripts/run setup: kordo_probe_deinstallation FOLDER writes the
# trial installation's uninstall command, FOLDER/uninstall. The installed
# client's uninstaller (PelmoraKordo/bin/uninstall) finds its installation,
# its uninstall entries and the user's shortcuts only in the trial's
# environment, which this command gives it; afterwards it stops the database
# servers the trial started (the database product stays installed with the
# client's uninstall, but nothing of the trial should run on once it is
# removed). Arguments go to the uninstaller.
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
gefunden=0
# The client wherever in the trial's programs it was installed.
while IFS= read -r -d '' programm; do
    gefunden=1
    "\$programm" "\$@" || status=\$?
done < <(find "\$probe/Programme" -path '*/PelmoraKordo/bin/uninstall' -type f -perm -u+x -print0 2>/dev/null)
if [ "\$gefunden" = 0 ]; then
    echo "No installed client in \$probe/Programme: nothing to uninstall." >&2
fi
# The uninstaller goes on as a copy of itself in the trial's temporary folder
# (it cannot remove its own folder otherwise): its end is the uninstall's.
kopie_laeuft() {
    find /proc -mindepth 2 -maxdepth 2 -path '/proc/[0-9]*/exe' -lname "\$probe/tmp/*" 2>/dev/null | grep -q .
}
while kopie_laeuft; do
    sleep 1
done
if [ -n "\$(find "\$probe/Programme" -path '*/PelmoraKordo/bin/pelmorakordo' -print -quit 2>/dev/null)" ]; then
    echo "The client is still installed: the trial's database server runs on." >&2
    exit "\$status"
fi
# The database servers of the trial: a running one has its postmaster.pid.
while IFS= read -r -d '' pid; do
    daten="\$(dirname "\$pid")"
    pgctl="\$(dirname "\$daten")/bin/pg_ctl"
    [ -x "\$pgctl" ] || continue
    echo "Stopping the trial's database server (\$daten)." >&2
    if [ "\$(id -u)" = 0 ] && [ "\$(stat -c %u "\$daten")" != 0 ]; then
        runuser -u "\$(stat -c %U "\$daten")" -- "\$pgctl" stop -D "\$daten" -m fast -w || status=1
    else
        "\$pgctl" stop -D "\$daten" -m fast -w || status=1
    fi
done < <(find "\$probe" -path "\$probe/Paket" -prune -o -name postmaster.pid -type f -print0 2>/dev/null)
exit "\$status"
SKRIPT
    chmod 755 "$probe/uninstall"
}
