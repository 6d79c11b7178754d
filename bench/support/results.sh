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
