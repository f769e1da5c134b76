# Shared by the shortcut scripts of the installation assistant (sourced, not
# run): menu entries in the user's applications folder and, where the user
# has a desktop folder, a symbol there. Every entry is named after the
# product, so removing one never touches another's.
anwendungen="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
schreibtisch=$(xdg-user-dir DESKTOP 2>/dev/null || true)
[ -n "$schreibtisch" ] || schreibtisch="$HOME/Desktop"

# A path inside a quoted Exec key: \ " ` and $ are escaped.
exec_pfad() {
    printf '%s' "$1" | sed -e 's/[\\"`$]/\\&/g'
}

# anlegen NAME TITEL PROGRAMM [SYMBOL]
# SYMBOL names the product's picture in its folder "images_qt5/256"; the
# entry shows it when the installation holds it.
anlegen() {
    name=$1
    titel=$2
    programm=$3
    symbol="$(dirname "$(dirname "$programm")")/images_qt5/256/${4:-}"
    [ -x "$programm" ] || { echo "Das Programm $programm fehlt." >&2; exit 1; }
    mkdir -p "$anwendungen"
    datei="$anwendungen/vellgrund-$name.desktop"
    {
        printf '[Desktop Entry]\nType=Application\nName=%s\n' "$titel"
        printf 'Exec="%s"\n' "$(exec_pfad "$programm")"
        printf 'Path=%s\nTerminal=false\n' "$(dirname "$programm")"
        if [ -n "${4:-}" ] && [ -f "$symbol" ]; then
            printf 'Icon=%s\n' "$symbol"
        fi
    } > "$datei"
    if [ -d "$schreibtisch" ]; then
        cp "$datei" "$schreibtisch/vellgrund-$name.desktop"
        chmod +x "$schreibtisch/vellgrund-$name.desktop"
    fi
}

# entfernen NAME [ORDNER]
# With ORDNER only an entry that starts the program of the installation in
# that folder goes; the entry of another installation of the product stays.
entfernen() {
    for datei in "$anwendungen/vellgrund-$1.desktop" "$schreibtisch/vellgrund-$1.desktop"; do
        [ -e "$datei" ] || continue
        if [ -n "${2:-}" ] && ! grep -qxF "Path=$2/bin" "$datei"; then
            continue
        fi
        rm -f "$datei"
    done
}
