# Sourced by the scripts that build, after they set "usage" (their usage
# line): the checks of their arguments, and the parallel build.

# Says in one line what is wrong, with the usage, and exits with status 2.
usage_error() {
  echo "${usage%% *}: $1 (usage: $usage)" >&2
  exit 2
}

# A usage error unless VALUE is a positive integer (at most nine digits,
# so that every tool reads it whole).
#   require_positive_integer NAME VALUE
require_positive_integer() {
  [[ $2 =~ ^[1-9][0-9]{0,8}$ ]] || usage_error "$1 must be a positive integer, not '$2'"
}

# The parallel build and test jobs: JOBS when set, else one per processor.
jobs=${JOBS:-$(nproc)}
require_positive_integer JOBS "$jobs"
