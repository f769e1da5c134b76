# Sourced by scripts/build, scripts/test, scripts/fuzz and scripts/measure-build:
# what a command is about to build or run and about how long that takes,
# said before it starts. The figures are estimates from this machine's
# measurements (8 cores, clang, the README's "What each command costs"): the
# CPU seconds of one build step of each kind without ccache's help, and the
# seconds of a test program. They depend on what ccache holds (an object
# another build of the same sources made costs next to nothing), on the
# machine's other work, and on the number of jobs.

# CPU seconds of one step of a build without ccache, by kind: a compile of
# the product's code (a unity group of a library, a program's own file), of a
# test program (with the tests' precompiled header), the precompiled header,
# a link, and anything else (moc, uic, the icons). From the cold build of
# scripts/measure-build (its folder's .ninja_log: 87 compiles of the product
# 8.1 s each, 336 of test programs 1.9 s, links 0.15 s, 4 jobs at load 10-14;
# 22.7 CPU-min in all).
kordo_cpu_produkt=7
kordo_cpu_test=2
kordo_cpu_pch=10
kordo_cpu_link=0.15
kordo_cpu_sonst=0.2
# Compiles with AddressSanitizer and UBSan (build-sanitize/, build-fuzz/)
# take about 2.1 times as long (the first build of build-sanitize/ for one
# test, 85 steps: 15.0 CPU-min); GCC's about twice clang's.
kordo_faktor_sanitize=2.1
kordo_faktor_gcc=2
# Seconds of a test program when none of its runs in this folder is known:
# most take a second or two, those that type through an X server, look at
# windows under a window manager, or run the assistant against database
# servers 40 s on the mean (the whole suite, 3 at once at load 8-17: 1.5 s
# and 36 s); under the sanitizers two to three times that.
kordo_test_kurz=2
kordo_test_lang=40
kordo_test_muster='xtasten|fenstermanager|webengine|bildschirm|setup_setuplaeufe|setup_setupzustaende|client_pelmorakordowarenkorb|client_versandrelais|client_widkordoartikelanfrage$|client_widkordoartikelanfrageleistung|tecdoc_widgets_dlgtecdockatalog$'
kordo_faktor_test_sanitize=2.5

# A duration in seconds as a person says it: to 5 s, to the minute, to a
# tenth of an hour.
kordo_awk_dauer='
function dauer(s) {
    if (s < 60) return sprintf("%d s", s < 5 ? 5 : int(s / 5 + 0.5) * 5)
    if (s < 5400) return sprintf("%d min", int(s / 60 + 0.5))
    return sprintf("%.1f h", s / 3600)
}'
kordo_dauer() {
    awk -v s="$1" "$kordo_awk_dauer"' BEGIN { printf "%s", dauer(s) }'
}

# The machine's load beside its cores, when other work would stretch the
# figures (a load of half the cores or more).
kordo_last() {
    awk -v kerne="$(nproc)" '{ if ($1 >= kerne / 2) printf "; the machine is busy (load %s on %d cores): expect longer", $1, kerne }' \
        /proc/loadavg 2>/dev/null
}

# kordo_bauplan FOLDER ART WAS TARGET...: says how many steps ninja has to
# run in FOLDER for the targets (everything when none is named) and about
# what they cost, before the build starts; nothing when there is nothing to
# build. ART: normal, sanitize or fuzz; WAS: the command that builds. ninja
# is asked through a file that includes the folder's build.ninja: asked
# directly, a dry run plans only the re-check of the globbed source folders
# (which a real run finds unchanged) and stops there.
kordo_bauplan() {
    local ordner="$1" art="$2" was="$3" plan faktor=1 jobs="${KORDO_JOBS:-$(nproc)}" ziele
    shift 3
    [ -f "$ordner/build.ninja" ] || return 0
    printf 'include build.ninja\n' >"$ordner/.kordo-plan.ninja" 2>/dev/null || return 0
    plan="$(ninja -C "$ordner" -f .kordo-plan.ninja -n "$@" 2>/dev/null)" || return 0
    case "$art" in sanitize | fuzz) faktor="$kordo_faktor_sanitize" ;; esac
    case "${KORDO_CXX:-clang++}" in *clang*) ;; *g++* | *gcc*) faktor="$(awk -v a="$faktor" -v b="$kordo_faktor_gcc" 'BEGIN { print a * b }')" ;; esac
    if [ $# -eq 0 ]; then ziele="everything"; elif [ $# -le 3 ]; then ziele="$*"; else ziele="$# targets ($1, $2, …)"; fi
    printf '%s\n' "$plan" | awk -v was="$was" -v ordner="$ordner" -v ziele="$ziele" -v jobs="$jobs" -v f="$faktor" \
        -v cp="$kordo_cpu_produkt" -v ct="$kordo_cpu_test" -v ch="$kordo_cpu_pch" -v cl="$kordo_cpu_link" \
        -v cs="$kordo_cpu_sonst" -v ohne="${CCACHE_DISABLE:-}" -v last="$(kordo_last)" "$kordo_awk_dauer"'
        /^\[[0-9]+\/[0-9]+\] / {
            sub(/^\[[0-9]+\/[0-9]+\] /, "")
            if ($0 ~ /^Building CXX object .*\.pch$/) pch++
            else if ($0 ~ /^Building CXX object tests\/CMakeFiles\/tst_/) test++
            else if ($0 ~ /^Building CXX object /) produkt++
            else if ($0 ~ /^Linking /) link++
            else sonst++
        }
        END {
            n = produkt + test + pch + link + sonst
            if (n == 0) exit
            cpu = (produkt * cp + test * ct + pch * ch) * f + link * cl + sonst * cs
            j = jobs < n ? jobs : n
            printf "%s: ninja has %d step%s to run in %s for %s (%d compiles of the programs and libraries, %d of test programs, %d link%s, %d other%s).\n", \
                was, n, n == 1 ? "" : "s", ordner, ziele, produkt + pch, test, link, link == 1 ? "" : "s", sonst, \
                sonst == 1 ? "" : "s" > "/dev/stderr"
            jobs = sprintf("%d job%s", j, j == 1 ? "" : "s")
            if (ohne != "")
                printf "  About %s of CPU (ccache is off), some %s with %s on an otherwise idle machine%s.\n", \
                    dauer(cpu), dauer(cpu / j), jobs, last > "/dev/stderr"
            else
                printf "  About %s of CPU if ccache holds none of it, some %s with %s on an otherwise idle machine; what ccache holds from an earlier build of these sources (here or in another checkout) costs next to nothing%s.\n", \
                    dauer(cpu), dauer(cpu / j), jobs, last > "/dev/stderr"
        }'
}

# kordo_testplan FOLDER ART NAME...: says how many tests are about to run,
# how many at once, and about how long that takes, from the times of their
# last runs in FOLDER where ctest noted them, else from the typical times
# above. ART: normal or sanitize.
kordo_testplan() {
    local ordner="$1" art="$2" jobs="${KORDO_JOBS:-$(nproc)}" faktor=1
    shift 2
    [ $# -gt 0 ] || return 0
    [ "$art" = sanitize ] && faktor="$kordo_faktor_test_sanitize"
    printf '%s\n' "$@" | awk -v jobs="$jobs" -v f="$faktor" -v kurz="$kordo_test_kurz" -v lang="$kordo_test_lang" \
        -v muster="$kordo_test_muster" -v last="$(kordo_last)" -v kosten="$ordner/Testing/Temporary/CTestCostData.txt" \
        "$kordo_awk_dauer"'
        BEGIN {
            # ctest notes each test as "name runs mean-seconds", until a line "---".
            while ((getline zeile < kosten) > 0) {
                if (zeile == "---") break
                split(zeile, teil, " ")
                if (teil[3] > 0) bekannt[teil[1]] = teil[3]
            }
        }
        {
            n++
            if ($0 in bekannt) { s = bekannt[$0]; gemessen++ }
            else s = ($0 ~ muster ? lang : kurz) * f
            summe += s
            if (s > laengste) laengste = s
        }
        END {
            j = jobs < n ? jobs : n
            wand = summe / j > laengste ? summe / j : laengste
            if (gemessen == n) woher = n == 1 ? "by the time of its last run in this folder" : "by the times of their last runs in this folder"
            else if (gemessen > 0) woher = sprintf("by the last runs of %d of them in this folder and typical times for the others", gemessen)
            else woher = "by typical times: 2 s for most, 40 s for an X-key, window-manager or assistant program"
            printf "Running %d test%s, up to %d at once: about %s (%s)%s. A test'"'"'s time limit (300 s, 900 s with the sanitizers) is no estimate.\n", \
                n, n == 1 ? "" : "s", j, dauer(wand), woher, last > "/dev/stderr"
        }'
}
