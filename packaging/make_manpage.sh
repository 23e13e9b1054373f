#!/usr/bin/env bash
# Writes a program's manual page from its --help and --version with help2man,
# compressed as Debian keeps them.
#   make_manpage.sh HELP2MAN PROGRAM NAME "SHORT DESCRIPTION" OUT.1.gz
# NAME is the name the program is installed under; when it differs from the
# file's name the page is made through a link of that name, so that the page
# and its title say NAME.
set -euo pipefail
help2man="$1"; program="$2"; name="$3"; description="$4"; out="$5"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ln -s "$program" "$work/$name"
version="$("$program" --version | awk '{print $2}')"
LC_ALL=C.UTF-8 "$help2man" --no-info --no-discard-stderr --locale=C.UTF-8 \
  --version-string="$version" --name="$description" --output="$work/$name.1" "$work/$name"
gzip -9n -c "$work/$name.1" >"$out"
