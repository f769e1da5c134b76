# Sourced by scripts/build and scripts/test for a build with AddressSanitizer
# and UndefinedBehaviorSanitizer: its own folder, so the normal build stays as
# it is, and the first finding stops the program with an error.
kordo_sanitize_build="${KORDO_SANITIZE_BUILD_DIR:-build-sanitize}"
kordo_sanitize_flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# Leak detection is off: Qt's own start-up allocations are reported as leaks.
# The build needs this too, as it runs a program it has just built (the icon
# renderer). Options already set by the caller come last and win.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
