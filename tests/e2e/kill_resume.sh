#!/usr/bin/env bash
# A quiz level, a wheel round and a matching game, each killed with SIGKILL at 100 random moments
# while a scripted player plays them through the black-box runner (kill_driver.py says what every
# restart must find). Prints each kind's figures: kills, restarts that resumed, clean starts,
# losses. ZW_KILL_SEED replays a run's choices of moves (the moments of the kills stay random).
# Usage: kill_resume.sh PATH/TO/zwquiz
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
seed="${ZW_KILL_SEED:-$RANDOM}"
echo "seed $seed"
status=0
for kind in quiz wheel matching; do
    python3 "$here/kill_driver.py" "$bin" "$kind" 100 4 "$seed" || status=1
done
exit $status
