# Sourced by the benchmark scripts: how a figure is reported and how a failed check ends a run.
#
# result WORK FIGURE BASELINE RATIO GOAL MET: one row of the closing table, on standard output
# as "result|..." (bench/run-all.sh collects these) and readable on its own.
result() {
  printf 'result|%s|%s|%s|%s|%s|%s\n' "$@"
}

# fail_check REASON: a figure measured on a failure means nothing, so the run ends here.
fail_check() {
  echo "check failed: $*" >&2
  exit 1
}

# met VALUE OPERATOR LIMIT: "yes" when VALUE OPERATOR LIMIT holds (awk comparison), else "no".
met() {
  awk -v v="$1" -v l="$3" "BEGIN { print ((v $2 l) ? \"yes\" : \"no\") }"
}

# median [FILE]: the middle of the numbers, one a line, in FILE or on standard input.
median() {
  sort -n "$@" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# column_median N FILE: the median of field N of FILE's lines ("NF" for the last field).
column_median() {
  awk -v n="$1" '{ print (n == "NF" ? $NF : $n) }' "$2" | median
}
