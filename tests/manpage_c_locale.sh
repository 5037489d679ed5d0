#!/usr/bin/env bash
# The English manual page PAGE reads the same in the C locale, whose
# characters are ASCII's alone, as in a UTF-8 one with its typography made
# ASCII: no character of it is lost or replaced there, and man warns of none.
# Usage: manpage_c_locale.sh PAGE
command -v man >/dev/null || { echo 'skipped: no man (Debian package man-db)'; exit 77; }
page=$1
warned=$(LC_ALL=C MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warned" ] || { echo "$warned"; exit 1; }
ascii=$(LC_ALL=C MANWIDTH=80 man -l "$page" 2>/dev/null)
utf8=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null |
  LC_ALL=C.UTF-8 iconv -f UTF-8 -t ASCII//TRANSLIT)
[ "$ascii" = "$utf8" ] && exit 0
echo "the page differs in the C locale:"
diff <(echo "$utf8") <(echo "$ascii") 2>/dev/null || printf '%s\n' "$ascii" | head -5
exit 1
