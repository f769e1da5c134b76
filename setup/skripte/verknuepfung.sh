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

# The entry of the product's installation in ORDNER among NAME's entries in
# FOLDER (the menu or the desktop), or nothing.
eintrag_fuer() {
    for datei in "$3/vellgrund-$1.desktop" "$3/vellgrund-$1-"*.desktop; do
        [ -e "$datei" ] && grep -qxF "Path=$2/bin" "$datei" && { printf '%s' "$datei"; return 0; }
    done
    return 0
}

# anlegen NAME TITEL PROGRAMM [SYMBOL]
# SYMBOL names the product's picture in its folder "images_qt5/256"; the
# entry shows it when the installation holds it. Each installation folder has
# entries of its own: the first is named after the product, a further one
# after the product and its folder, and the entry of another installation of
# the product stays as it is. What was made is written on standard output,
# one line each, "Menüeintrag: FILE" and "Desktop-Symbol: FILE": the
# assistant tells the user only of what is really there.
anlegen() {
    name=$1
    titel=$2
    programm=$3
    ordner=$(dirname "$(dirname "$programm")")
    symbol="$ordner/images_qt5/256/${4:-}"
    [ -x "$programm" ] || { echo "Das Programm $programm fehlt." >&2; exit 1; }
    mkdir -p "$anwendungen"
    datei=$(eintrag_fuer "$name" "$ordner" "$anwendungen")
    if [ -z "$datei" ]; then
        datei="$anwendungen/vellgrund-$name.desktop"
        if [ -e "$datei" ]; then
            datei="$anwendungen/vellgrund-$name-$(printf '%s' "$ordner" | cksum | cut -d' ' -f1).desktop"
        fi
    fi
    [ "$datei" = "$anwendungen/vellgrund-$name.desktop" ] || titel="$titel ($ordner)"
    {
        printf '[Desktop Entry]\nType=Application\nName=%s\n' "$titel"
        printf 'Exec="%s"\n' "$(exec_pfad "$programm")"
        printf 'Path=%s\nTerminal=false\n' "$(dirname "$programm")"
        if [ -n "${4:-}" ] && [ -f "$symbol" ]; then
            printf 'Icon=%s\n' "$symbol"
        fi
    } > "$datei"
    printf 'Menüeintrag: %s\n' "$datei"
    if [ -d "$schreibtisch" ]; then
        # The desktop symbol of this installation, under the menu entry's name.
        alt=$(eintrag_fuer "$name" "$ordner" "$schreibtisch")
        [ -z "$alt" ] || rm -f "$alt"
        cp "$datei" "$schreibtisch/$(basename "$datei")"
        chmod +x "$schreibtisch/$(basename "$datei")"
        printf 'Desktop-Symbol: %s\n' "$schreibtisch/$(basename "$datei")"
    fi
}

# entfernen NAME [ORDNER]
# With ORDNER only the entries that start the program of the installation in
# that folder go; those of another installation of the product stay. What
# went is written on standard output, one line each, "Menüeintrag entfernt:
# FILE" and "Desktop-Symbol entfernt: FILE", for the assistant's log.
entfernen() {
    for datei in "$anwendungen/vellgrund-$1.desktop" "$anwendungen/vellgrund-$1-"*.desktop \
        "$schreibtisch/vellgrund-$1.desktop" "$schreibtisch/vellgrund-$1-"*.desktop; do
        [ -e "$datei" ] || continue
        if [ -n "${2:-}" ] && ! grep -qxF "Path=$2/bin" "$datei"; then
            continue
        fi
        rm -f "$datei"
        case $datei in
            "$schreibtisch"/*) printf 'Desktop-Symbol entfernt: %s\n' "$datei" ;;
            *) printf 'Menüeintrag entfernt: %s\n' "$datei" ;;
        esac
    done
}
