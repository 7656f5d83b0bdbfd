# Sourced by the scripts, after they set "usage" (their usage line): the
# checks of their arguments. Sourcing it answers -h or --help among the
# script's arguments with the usage and the script's own header comment on
# standard output, status 0, before anything else is looked at.

# An argument as a message quotes it: in single quotes, or in the shell's
# $'...' form when it holds a byte that could act on a terminal.
quoted() {
  local LC_ALL=C
  if [[ $1 == *[![:print:]]* ]]; then
    printf '%q' "$1"
  else
    printf "'%s'" "$1"
  fi
}

# Says in one line what is wrong, with the usage, and exits with status 2.
usage_error() {
  echo "${usage%% *}: $1 (usage: $usage)" >&2
  exit 2
}

# A usage error for an argument the script does not take: an unknown option
# when it begins with -, otherwise an argument too many.
unknown_argument() {
  if [[ $1 == -* ]]; then
    usage_error "unknown option $(quoted "$1")"
  fi
  usage_error "unexpected argument $(quoted "$1")"
}

# A usage error when more than one option or argument is given, naming
# the second.
#   at_most_one "$@"
at_most_one() {
  [ $# -le 1 ] && return
  [[ $2 == -* ]] && usage_error "one option at most, not also $(quoted "$2")"
  usage_error "unexpected argument $(quoted "$2")"
}

# A usage error unless VALUE is a positive integer (at most nine digits,
# so that every tool reads it whole).
#   require_positive_integer NAME VALUE
require_positive_integer() {
  [[ $2 =~ ^[1-9][0-9]{0,8}$ ]] || usage_error "$1 must be a positive integer, not $(quoted "$2")"
}

# The parallel build and test jobs, for the scripts that build: JOBS when
# set, else one per processor.
read_jobs() {
  jobs=${JOBS:-$(nproc)}
  require_positive_integer JOBS "$jobs"
}

for argument in "$@"; do
  if [ "$argument" = -h ] || [ "$argument" = --help ]; then
    echo "usage: $usage"
    echo
    sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "${usage%% *}"
    exit 0
  fi
done
