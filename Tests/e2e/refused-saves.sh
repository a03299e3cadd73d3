# Sourced, after wait-for.sh, by the walks of saves the disk refuses while the program runs.

# refused_saves SUITE PROGRAM [PROBE]: the start of such a walk (walk_home with the script's
# arguments), in the language E2E_LANGUAGE names ("en" for English, Korean unless given), with the
# folder of the test run's suite SUITE in $folder. At exit the folder takes files again before the
# home goes.
refused_saves() {
    walk_home "${@:2}"
    if [ "${E2E_LANGUAGE:-ko}" = en ]; then export LANGUAGE=en LANG=en_US.UTF-8; fi
    folder=$(suite_folder "$1")
    locked=""
    local ending
    ending=$(trap -p EXIT)
    eval "trap -- 'unlock; '${ending#trap -- }"
}

# words KOREAN ENGLISH: the words the program says or shows in the walk's language.
words() { if [ "$LANGUAGE" = en ]; then echo "$2"; else echo "$1"; fi; }

# lock: $folder takes no new file; for root, which may write anywhere, it is marked immutable, and
# a machine that cannot mark it ends the walk as skipped (77). unlock: it takes files again.
lock() {
    if [ "$(id -u)" -eq 0 ]; then
        chattr +i "$folder" 2>/dev/null || { echo "cannot make a folder read-only for root here"; exit 77; }
    else
        chmod a-w "$folder"
    fi
    locked=yes
}
unlock() {
    [ -n "$locked" ] || return 0
    if [ "$(id -u)" -eq 0 ]; then chattr -i "$folder"; else chmod u+w "$folder"; fi
    locked=""
}

# said TEXT: the log lines of the bubbles that said exactly TEXT so far, one a line.
said() {
    awk -v text="$1" '$1 == "QA" && $2 == "bubble" && $3 == "shown" {
        line = $0
        sub(/^QA bubble shown [^ ]+ /, "", line)
        if (line == text) print }' "$log"
}

# gone_since TEXT: whether a bubble went after the last one that said exactly TEXT came up.
gone_since() {
    awk -v text="$1" '$1 == "QA" && $2 == "bubble" && $3 == "shown" {
            line = $0
            sub(/^QA bubble shown [^ ]+ /, "", line)
            if (line == text) { seen = 1; gone = 0 }
        }
        seen && /^QA bubble gone/ { gone = 1 }
        END { exit !gone }' "$log"
}
