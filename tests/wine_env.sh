# Sourced by everything here that runs a Windows program under Wine: finds
# Wine, as $wine (empty when there is none), and quiets it.
wine=$(command -v wine || command -v wine64 || command -v /usr/lib/wine/wine64) || wine=
export WINEDEBUG=-all
# No offer to install Mono or Gecko into a new prefix: nothing here needs
# them, and the offer can stall the first start.
export WINEDLLOVERRIDES="mscoree=;mshtml="
