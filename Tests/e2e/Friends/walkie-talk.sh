#!/usr/bin/env bash
# The walkie-talkie between two friends on two machines of one network, on one desktop, started
# already paired (stored-pair.sh), both with the walkie-talkie switched on and sharing one sound
# server (walkie-sound.sh), both test runs. Anna holds the talk button in Bram's chat window for
# three seconds; what Bram's copy played of it is heard in its recording, and what its player
# dropped by its rules is told apart from a lost voice. Both copies then end in order
# (two-copies.sh).
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
two_hosts_walk "$@"
source "$here/friend-windows.sh"
source "$here/stored-pair.sh"
source "$here/walkie-sound.sh"

sound_server
# Test runs, whose logs tell what became of the talk's chunks.
annaSuite=e2e.walkie-anna annaArgs=(--qa-defaults "$annaSuite")
bramSuite=e2e.walkie-bram bramArgs=(--qa-defaults "$bramSuite")
voice='{"social.voice": true}'
pair_start "$voice" "$voice"
open_chat
talk_to_bram
