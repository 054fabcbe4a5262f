#!/usr/bin/env bash
# The library's dynamic symbol table defines exactly SysDictFrm, FreeTevrinDLL and InitTevrinDLL.
set -euo pipefail
library=$1
exported=$(nm -D --defined-only "$library" | awk '{print $3}' | sort | tr '\n' ' ')
expected="FreeTevrinDLL InitTevrinDLL SysDictFrm "
if [ "$exported" != "$expected" ]; then
  echo "exports: '$exported', expected: '$expected'" >&2
  exit 1
fi
echo "exports: $exported"
