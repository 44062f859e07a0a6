#!/usr/bin/env bash
# The cut between the shared libraries and each edition's own libraries is the
# edition contract: the "hook" lines of the contract headers name every
# function or object an edition defines for the shared code. Checked here:
# - the shared libraries take from an edition's libraries only those hooks,
#   and nothing from libxml2;
# - each edition defines every hook, in the file the contract names above it
#   (a file of that name in every edition);
# - a name every edition defines is a hook (the contract lists them all);
# - no edition defines a member of the shared device class.
# Every finding is listed, with the object that references it where there is
# one, and the check fails.
# edition_cut.sh "<shared archives>" "<contract headers>" "<edition archives>"...
set -euo pipefail
shared=($1)
contract=($2)
shift 2
[ $# -ge 1 ] || { echo "usage: edition_cut.sh \"<shared archives>\" \"<contract headers>\" \"<edition archives>\"..." >&2; exit 2; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Symbols an archive defines (weak ones too), and those it defines strongly:
# the ones only one definition in a program may have.
# (the sanitizer build adds an __odr_asan marker beside each global: not a name of ours)
defined() { nm -C --defined-only "$@" 2>/dev/null | awk 'NF >= 3 && $2 ~ /^[TDBRVWu]$/ && $3 !~ /^__odr_asan/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }' | sort -u; }
strong() { nm -C --defined-only "$@" 2>/dev/null | awk 'NF >= 3 && $2 ~ /^[TDBR]$/ && $3 !~ /^__odr_asan/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }' | sort -u; }
undefined_with_object() {
  nm -A -C -u "$@" 2>/dev/null | sed -E 's/^([^:]+:[^:]+):[[:space:]]+U[[:space:]]+/\1\t/'
}
# A symbol's name without its parameters, as the hook lines write it.
bare() { sed -E 's/\(.*$//'; }

# Each hook with the file that defines it: the "// path.cpp" line above it.
awk '$1 == "//" && NF >= 2 && $2 ~ /\.cpp$/ { n = split($2, p, "/"); file = p[n] }
     $1 == "//" && $2 == "hook" { print $3 "\t" file ".o" }' "${contract[@]}" | sort -u >"$tmp/hook_files"
cut -f1 "$tmp/hook_files" | sort -u >"$tmp/hooks"
if [ ! -s "$tmp/hooks" ]; then echo "no hook lines in ${contract[*]}"; exit 1; fi

defined "${shared[@]}" >"$tmp/shared_defs"
undefined_with_object "${shared[@]}" | sort -u >"$tmp/shared_undefs"

report=$(awk -F'\t' '$2 ~ /^(xml|html)/ { n = split($1, p, "/"); print "libxml2: " $2 "  (in " p[n] ")" }' "$tmp/shared_undefs")

i=0
for archives in "$@"; do
  edition=($archives)
  i=$((i + 1))
  defined "${edition[@]}" >"$tmp/edition_defs"
  strong "${edition[@]}" | tee "$tmp/strong.$i" | bare | sort -u >"$tmp/bare.$i"
  name=$(basename "${edition[0]}")
  report+=$(awk -F'\t' -v name="$name" '
    FILENAME == ARGV[1] { edition[$0] = 1; next }
    FILENAME == ARGV[2] { shared[$0] = 1; next }
    FILENAME == ARGV[3] { hook[$0] = 1; next }
    $2 == "" { next }
    ($2 in edition) && !($2 in shared) {
      bare = $2; sub(/\(.*$/, "", bare)
      if (!(bare in hook)) { n = split($1, p, "/"); print "\n" name ": not a hook: " $2 "  (in " p[n] ")" }
    }
  ' "$tmp/edition_defs" "$tmp/shared_defs" "$tmp/hooks" "$tmp/shared_undefs")
  report+=$(comm -23 "$tmp/hooks" "$tmp/bare.$i" | sed "s/^/\n$name: hook not defined: /")
  # The device class is shared whole: what one edition alone asks of the
  # device is a class of that edition's, not a member defined there.
  report+=$(grep '^Application::DeviceClass::' "$tmp/strong.$i" | sed "s/^/\n$name: a member of the shared device class defined by an edition: /" || true)
  # Where each hook is defined: the object (archive:object: address type name).
  report+=$(nm -A -C --defined-only "${edition[@]}" 2>/dev/null | awk -v name="$name" '
    FILENAME == ARGV[1] { split($0, f, "\t"); want[f[1]] = f[2]; next }
    {
      line = $0; sub(/^[^:]+:/, "", line); object = line; sub(/:.*$/, "", object); sub(/^[^:]+:/, "", line)
      if (split(line, w, " ") < 3 || w[2] !~ /^[TDBR]$/) next
      sym = line; sub(/^[^ ]+ [^ ]+ /, "", sym); sub(/\(.*$/, "", sym)
      if ((sym in want) && object != want[sym]) print "\n" name ": hook " sym " defined in " object ", not in " want[sym]
    }' "$tmp/hook_files" -)
done

# Names every edition defines; with one edition alone there is nothing to compare.
if [ $# -ge 2 ]; then
  cp "$tmp/strong.1" "$tmp/common"
  for ((k = 2; k <= $#; k++)); do comm -12 "$tmp/common" "$tmp/strong.$k" >"$tmp/next"; mv "$tmp/next" "$tmp/common"; done
  report+=$(bare <"$tmp/common" | sort -u | comm -23 - "$tmp/hooks" | sed 's/^/\nevery edition defines it, but it is not a hook: /')
fi

report=$(sed '/^$/d' <<<"$report")
if [ -n "$report" ]; then echo "$report"; exit 1; fi
echo "shared libraries reach each edition only through its $(wc -l <"$tmp/hooks") hooks, which each edition defines where the contract says"
