#!/usr/bin/env bash
# LineMeasure.exe is a 32-bit Windows GUI program that imports system DLLs
# only (it is linked statically, so it runs on a bare Windows).
#   check_executable.sh OBJDUMP EXE
set -euo pipefail
objdump=$1
exe=$2
headers=$("$objdump" -p "$exe")
fail=0
grep -q 'file format pei-i386' <<<"$headers" || { echo "not PE32 i386"; fail=1; }
grep -Eq 'Magic[[:space:]]+010b' <<<"$headers" || { echo "not a PE32 image"; fail=1; }
grep -Eq 'Subsystem[[:space:]]+00000002' <<<"$headers" || { echo "not the Windows GUI subsystem"; fail=1; }
allowed='^(KERNEL32|USER32|GDI32|COMDLG32|ADVAPI32|SHELL32|COMCTL32|OLE32|msvcrt)\.dll$'
while read -r dll; do
  if ! grep -Eqi "$allowed" <<<"$dll"; then
    echo "imports a DLL that is not the system's: $dll"
    fail=1
  fi
  echo "imports $dll"
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
[ $fail -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
