# bash completion for velmora-cli: its options, then a folder, then the mode.
_velmora_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} operands=0 options=1 i
    for ((i = 1; i < COMP_CWORD; i++)); do
        if ((options)) && [[ ${COMP_WORDS[i]} == -- ]]; then
            options=0
        elif ! ((options)) || [[ ${COMP_WORDS[i]} != -?* ]]; then
            operands=$((operands + 1))
        fi
    done
    if ((options)) && [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '-r --recursive --folders -x --one-file-system -n --dry-run -u --undo -0 --null -q --quiet -h --help --version --' -- "$cur")
    elif ((operands == 0)); then
        compopt -o filenames
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
    elif ((operands == 1)) && [[ " ${COMP_WORDS[*]} " != *" --undo "* && " ${COMP_WORDS[*]} " != *" -u "* ]]; then
        mapfile -t COMPREPLY < <(compgen -W 'lower upper' -- "$cur")
    fi
}
complete -F _velmora_cli velmora-cli
