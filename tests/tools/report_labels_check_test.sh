#!/usr/bin/env bash
# The label check names exactly the lines of its cases marked "flagged", and fails on them.
set -euo pipefail
cd "$(dirname "$0")/../.."
cases=tests/tools/report_label_cases.cpp

expected=$(grep -n '// flagged$' "$cases" | cut -d: -f1)
if output=$(tools/check-report-labels "$cases"); then
    echo "check-report-labels passed cases with bare labels:"
    echo "$output"
    exit 1
fi
named=$(sed -nE "s|^$cases:([0-9]+): .*|\1|p" <<<"$output")
if [ "$named" != "$expected" ]; then
    echo "check-report-labels named other lines than the flagged ones:"
    diff <(echo "$expected") <(echo "$named") || true
    exit 1
fi
echo "check-report-labels named the $(wc -l <<<"$expected") flagged lines and no other"
