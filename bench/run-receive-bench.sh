#!/usr/bin/env bash
# Builds and runs the receive-path benchmark (needs root). It runs in a network namespace of its
# own, on the offscreen platform; a second copy in another namespace, joined to the first by a
# virtual cable, sends the latency probes. Optional argument: the number of datagrams in the
# stream.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target receive_bench

receiver=quillet-bench-recv-$$
sender=quillet-bench-send-$$
cleanup() {
    ip netns delete "$receiver" 2>/dev/null || true
    ip netns delete "$sender" 2>/dev/null || true
}
trap cleanup EXIT
ip netns add "$receiver"
ip netns add "$sender"
ip -n "$sender" link add qbench0 type veth peer name qbench1 netns "$receiver"
ip -n "$sender" addr add 10.78.0.1/24 dev qbench0
ip -n "$receiver" addr add 10.78.0.2/24 dev qbench1
for ns in "$receiver" "$sender"; do
    ip -n "$ns" link set lo up
done
ip -n "$sender" link set qbench0 up
ip -n "$receiver" link set qbench1 up

QT_QPA_PLATFORM=offscreen ip netns exec "$receiver" build/release/bench/receive_bench \
    --latency-from "$sender" 10.78.0.2 "$@"
