#!/usr/bin/env bash
# Times `duoscan --report` against `diff --minimal` (GNU diffutils) on generated file
# pairs, each run as a whole process under /usr/bin/time -v, and checks that both
# find the same numbers of deleted and inserted lines. Then checks that duoscan
# gets through a few hostile inputs without crashing.
#
#   bench/comparison/run_vs_gnu_diff.sh [BUILD_DIR] [WORK_DIR]
# Environment: RUNS (default 3) runs per program and pair; the best time and the
# highest peak memory are reported. SKIP_SLOW_GNU=1 skips GNU diff on the unrelated
# pair (it takes about a minute there) and GNU diff --minimal on the numbers pair
# (several minutes).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
work=${2:-${TMPDIR:-/tmp}/duoscan-bench}
runs=${RUNS:-3}
duoscan=$build/bin/duoscan
gen=$build/bench/duoscan_gen_pairs
gnudiff=/usr/bin/diff
for f in "$duoscan" "$gen" "$gnudiff" /usr/bin/time; do
  [[ -x $f ]] || { echo "missing $f (build the duoscan and duoscan_gen_pairs targets)" >&2; exit 2; }
done
mkdir -p "$work"
cd "$work"

gen_pair() { # name mode lines [permille] seed
  local name=$1 mode=$2
  if [[ -s $name.a && -s $name.b ]]; then return; fi
  if [[ $mode == similar ]]; then "$gen" similar "$name.a" "$name.b" "$3" "$4" "$5"
  else "$gen" "$mode" "$name.a" "$name.b" "$3" "$4"; fi
}

# measure cmd... : best elapsed seconds, CPU seconds (user + system) of that run,
# peak resident KB over the runs, exit code; standard output goes to out.txt
measure() {
  local best_e="" best_cpu="" peak=0 rc=0 i e u s m
  for ((i = 0; i < runs; i++)); do
    set +e
    /usr/bin/time -v -o time.txt "$@" > out.txt 2> err.txt
    rc=$?
    set -e
    e=$(awk -F': ' '/Elapsed \(wall clock\)/ {n=split($2,p,":"); t=0; for(j=1;j<=n;j++) t=t*60+p[j]; print t}' time.txt)
    u=$(awk -F': ' '/User time/ {print $2}' time.txt)
    s=$(awk -F': ' '/System time/ {print $2}' time.txt)
    m=$(awk -F': ' '/Maximum resident/ {print $2}' time.txt)
    if [[ -z $best_e ]] || awk "BEGIN{exit !($e < $best_e)}"; then best_e=$e; best_cpu=$(awk "BEGIN{print $u+$s}"); fi
    (( m > peak )) && peak=$m
  done
  echo "$best_e $best_cpu $peak $rc"
}

printf '%-22s %9s | %8s %8s %8s | %8s %8s %8s | %6s %6s | %s\n' \
  pair lines gnu_s gnu_cpu gnu_MB duo_s duo_cpu duo_MB t_rat m_rat "deleted/inserted (gnu = duoscan?)"

bench_pair() { # name
  local name=$1 lines g d gd gi dd di same
  lines=$(wc -l < "$name.a")
  if [[ $name == unrelated* && ${SKIP_SLOW_GNU:-0} == 1 ]]; then
    g="nan nan 0 1"; gd="?"; gi="?"
  else
    g=$(measure "$gnudiff" --minimal "$name.a" "$name.b")
    gd=$(grep -c '^<' out.txt || true); gi=$(grep -c '^>' out.txt || true)
  fi
  # Both programs write to standard output redirected to a file (out.txt).
  d=$(measure "$duoscan" --report - "$name.a" "$name.b")
  dd=$(tail -n +9 out.txt | grep -c '^- ' || true)
  di=$(tail -n +9 out.txt | grep -c '^+ ' || true)
  [[ $gd == "$dd" && $gi == "$di" ]] && same=yes || same=NO
  read -r ge gc gm grc <<< "$g"
  read -r de dc dm drc <<< "$d"
  printf '%-22s %9s | %8s %8s %8.1f | %8s %8s %8.1f | %6s %6s | %s/%s = %s/%s %s\n' \
    "$name" "$lines" "$ge" "$gc" "$(awk "BEGIN{print $gm/1024}")" "$de" "$dc" "$(awk "BEGIN{print $dm/1024}")" \
    "$(awk "BEGIN{if ($ge+0>0) printf \"%.2f\", $de/$ge; else print \"-\"}")" \
    "$(awk "BEGIN{if ($gm>0) printf \"%.2f\", $dm/$gm; else print \"-\"}")" \
    "$gd" "$gi" "$dd" "$di" "$same"
  [[ $drc == 0 || $drc == 1 ]] || echo "  duoscan exit code $drc: $(cat err.txt)"
}

gen_pair similar_100k_0.1pct similar 100000 1 11
gen_pair similar_100k_1pct similar 100000 10 12
gen_pair similar_1m_0.1pct similar 1000000 1 13
gen_pair similar_1m_1pct similar 1000000 10 14
gen_pair unrelated_100k unrelated 100000 15
for p in similar_100k_0.1pct similar_100k_1pct similar_1m_0.1pct similar_1m_1pct unrelated_100k; do
  bench_pair "$p"
done

echo
echo "Adversarial input: 200,000 random numbers 0-49 per file (GNU diff in its default mode):"
gen_pair numbers_200k numbers 200000 21
g=$(measure "$gnudiff" numbers_200k.a numbers_200k.b)
gn=$(grep -c '^[<>]' out.txt || true)
d=$(measure "$duoscan" --report - numbers_200k.a numbers_200k.b)
dn=$(tail -n +9 out.txt | grep -c '^[-+] ' || true)
read -r ge gc gm grc <<< "$g"
read -r de dc dm drc <<< "$d"
if [[ ${SKIP_SLOW_GNU:-0} == 1 ]]; then
  mn="?"
else
  runs=1 measure "$gnudiff" --minimal numbers_200k.a numbers_200k.b > /dev/null
  mn=$(grep -c '^[<>]' out.txt || true)
fi
printf '  GNU diff %ss, %s edits | duoscan %ss, %s edits (%.2f x the time) | shortest script %s edits\n' \
  "$ge" "$gn" "$de" "$dn" "$(awk "BEGIN{print $de/$ge}")" "$mn"
if [[ $mn != "?" ]]; then
  printf '  duoscan script %.2f %% longer than the shortest, GNU diff %.2f %%\n' \
    "$(awk "BEGIN{print ($dn-$mn)*100/$mn}")" "$(awk "BEGIN{print ($gn-$mn)*100/$mn}")"
fi

echo
echo "Robustness (duoscan only; exit code 0 or 1 expected):"
gen_pair distinct_1m distinct 1000000 16
[[ -s longline.a ]] || "$gen" longline longline.a 52428800 17
[[ -s longline.b ]] || "$gen" longline longline.b 52428800 18
[[ -s binary.a ]] || "$gen" binary binary.a 20971520 19
[[ -s binary.b ]] || "$gen" binary binary.b 20971520 20
robust() { # label file1 file2
  local r e c m rc
  r=$(runs=1 measure "$duoscan" --report - "$2" "$3")
  read -r e c m rc <<< "$r"
  printf '  %-34s %8ss %8.1f MB  exit %s %s\n' "$1" "$e" "$(awk "BEGIN{print $m/1024}")" "$rc" \
    "$([[ $rc == 0 || $rc == 1 ]] && echo ok || echo "FAILED: $(head -c 300 err.txt)")"
}
robust "two different 1,000,000-line files" distinct_1m.a distinct_1m.b
robust "one 50 MB line against another" longline.a longline.b
robust "one 50 MB line against a text" longline.a similar_100k_1pct.a
robust "binary against binary" binary.a binary.b
robust "binary against a text" binary.a similar_100k_1pct.b
