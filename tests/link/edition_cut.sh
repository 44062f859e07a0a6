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
  'Page::PagesEdition()'
  'Page::EditionScreens()'
  'Unit::Browser::RefuseName(std::__cxx11::basic_string<char16_t, std::char_traits<char16_t>, std::allocator<char16_t> > const&, std::__cxx11::basic_string<char16_t, std::char_traits<char16_t>, std::allocator<char16_t> > const&)'
  'Unit::Browser::DeselectAllLabel()'
  'Unit::Browser::OffersLogs()'
)

defined() { nm -C --defined-only "$@" 2>/dev/null | awk 'NF >= 3 && $2 ~ /^[TDBRVWu]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }' | sort -u; }
undefined_with_object() {
  nm -A -C -u "$@" 2>/dev/null | sed -E 's/^([^:]+:[^:]+):[[:space:]]+U[[:space:]]+/\1\t/'
}

edition_defs=$(mktemp); shared_defs=$(mktemp); allowed_file=$(mktemp)
trap 'rm -f "$edition_defs" "$shared_defs" "$allowed_file"' EXIT
defined "${edition[@]}" >"$edition_defs"
defined "${shared[@]}" >"$shared_defs"

printf '%s\n' "${allowed[@]}" >"$allowed_file"

report=$(undefined_with_object "${shared[@]}" | sort -u | awk -F'\t' '
  FILENAME == ARGV[1] { edition[$0] = 1; next }
  FILENAME == ARGV[2] { shared[$0] = 1; next }
  FILENAME == ARGV[3] { allowed[$0] = 1; next }
  $2 == "" { next }
  $2 ~ /^(xml|html)/ { n = split($1, p, "/"); print "libxml2: " $2 "  (in " p[n] ")"; next }
  ($2 in edition) && !($2 in shared) && !($2 in allowed) { n = split($1, p, "/"); print "edition symbol: " $2 "  (in " p[n] ")" }
' "$edition_defs" "$shared_defs" "$allowed_file" -)

fail=0
if [ -n "$report" ]; then echo "$report"; fail=1; fi
if [ $fail = 0 ]; then echo "shared libraries reach the edition only through its hooks"; fi
exit $fail
