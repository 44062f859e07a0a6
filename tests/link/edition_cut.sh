#!/usr/bin/env bash
# The shared libraries reach the current edition's own library only through
# the hooks each edition defines once (allowed below): any other symbol the
# shared code takes from the edition library, and any libxml2 symbol it uses,
# is listed with the object that references it, and the check fails.
# edition_cut.sh "<shared archives>" "<edition archives>"
set -euo pipefail
shared=($1)
edition=($2)

# Hooks: declared by shared code, defined by each edition once.
allowed=(
  'Page::HomeScreens()'
  'Application::GuiEdition()'
  'Edition()'
  'Page::Monitor::Init()'
  'Page::Setting::Init()'
  'Page::System::Init()'
  'Page::HomeScreenData()'
  'Page::TopDownBoxAreas()'
)

defined() { nm -C --defined-only "$@" 2>/dev/null | awk 'NF >= 3 && $2 ~ /^[TDBRVWu]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }' | sort -u; }
undefined_with_object() {
  nm -A -C -u "$@" 2>/dev/null | sed -E 's/^([^:]+:[^:]+):[[:space:]]+U[[:space:]]+/\1\t/'
}

edition_defs=$(mktemp); shared_defs=$(mktemp); trap 'rm -f "$edition_defs" "$shared_defs"' EXIT
defined "${edition[@]}" >"$edition_defs"
defined "${shared[@]}" >"$shared_defs"

fail=0
while IFS=$'\t' read -r object symbol; do
  [ -n "$symbol" ] || continue
  if [[ $symbol == xml* || $symbol == html* ]]; then
    echo "libxml2: $symbol  (in ${object##*/})"; fail=1; continue
  fi
  grep -qxF -- "$symbol" "$edition_defs" || continue
  grep -qxF -- "$symbol" "$shared_defs" && continue
  for a in "${allowed[@]}"; do [ "$symbol" = "$a" ] && continue 2; done
  echo "edition symbol: $symbol  (in ${object##*/})"; fail=1
done < <(undefined_with_object "${shared[@]}" | sort -u)

if [ $fail = 0 ]; then echo "shared libraries reach the edition only through its hooks"; fi
exit $fail
