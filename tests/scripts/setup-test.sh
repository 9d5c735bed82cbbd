#!/usr/bin/env bash
# scripts/setup as a user without sudo on a machine that has every package, with and without
# --play: silent success; with a package that is not installed: a failure that names it in the
# one apt-get command to run, and no call to sudo or apt-get. As root it runs setup as a throwaway
# user (removed at the end); it exits 77 (skipped) when it cannot make one.
#
#   tests/scripts/setup-test.sh PATH/TO/scripts/setup
set -euo pipefail
skipped=77
absent=heartline-test-no-such-package

work=$(mktemp -d "${TMPDIR:-/tmp}/heartline-setup-test.XXXXXX")
user=
cleanup() {
  if [[ -n $user ]]; then userdel "$user" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A copy of setup the other user can read, and stand-ins for sudo and apt-get that note every call.
cp "$1" "$work/setup"
mkdir "$work/bin"
touch "$work/calls"
for tool in sudo apt-get; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
done
chmod 755 "$work" "$work/setup" "$work/bin" "$work/bin/"*
chmod 666 "$work/calls"
cd "$work"  # a folder the other user can enter

as_user=()
if [[ $(id -u) -eq 0 ]]; then
  name=heartline-setup-test-$$
  if ! useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$name"; then
    echo "skipped: cannot create a throwaway user"
    exit "$skipped"
  fi
  user=$name
  as_user=(runuser -u "$user" --)
fi

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for mode in "" --play; do
  what="setup${mode:+ $mode}"

  status=0
  output=$("${as_user[@]}" env PATH="$work/bin:$PATH" "$work/setup" ${mode:+"$mode"} 2>&1) || status=$?
  ((status == 0)) || fail "$what exited with $status with every package installed"
  [[ -z $output ]] || fail "$what printed with every package installed: $output"

  status=0
  output=$("${as_user[@]}" env PATH="$work/bin:$PATH" HEARTLINE_SETUP_EXTRA="$absent" "$work/setup" ${mode:+"$mode"} 2>&1) ||
    status=$?
  ((status != 0)) || fail "$what succeeded without $absent"
  grep -qx " *sudo apt-get install $absent" <<<"$output" ||
    fail "$what did not print the one apt-get command for $absent: $output"
done

[[ ! -s $work/calls ]] || fail "setup called $(cat "$work/calls")"
if ((failures > 0)); then exit 1; fi
echo "passed"
