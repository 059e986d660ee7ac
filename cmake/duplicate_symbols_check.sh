#!/usr/bin/env bash
# Fails when two objects loaded into one process both export a definition of the same name:
# the loader would then bind every call of that name to one of them, and the other object's
# callers would silently run a function that is not their own.
#   duplicate_symbols_check.sh OBJECT... [-- OBJECT...]...
# Each group of objects (separated by --) is one process: a program and the libraries and
# modules it loads. Names the linker makes for every object (_init, _edata, ...) are left out.
set -euo pipefail
status=0
check_group() {
  local -a objects=("$@")
  ((${#objects[@]} > 1)) || return 0
  local list
  list=$(for o in "${objects[@]}"; do
    nm -D --defined-only "$o" | awk -v o="$(basename "$o")" 'NF >= 3 { print $3, o }'
  done | grep -Ev '^(_init|_fini|_edata|_end|__bss_start) ' | sort -u)
  local dups
  dups=$(awk '{ n[$1]++; o[$1] = o[$1] " " $2 } END { for (s in n) if (n[s] > 1) print s ":" o[s] }' \
    <<< "$list" | sort)
  echo "checked: ${objects[*]##*/}"
  if [[ -n "$dups" ]]; then
    echo "defined by more than one of them:"
    while IFS= read -r line; do
      printf '  %s  (%s)\n' "$(c++filt <<< "${line%%:*}")" "${line#*:}"
    done <<< "$dups"
    status=1
  fi
}
group=()
for arg in "$@"; do
  if [[ "$arg" == -- ]]; then
    check_group "${group[@]}"
    group=()
  else
    group+=("$arg")
  fi
done
check_group "${group[@]}"
exit $status
