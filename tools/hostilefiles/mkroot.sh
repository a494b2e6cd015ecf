#!/usr/bin/env bash
# Environment: HOSTILE_WORK (default /tmp/hostilefiles: files/, roots/, logs/, results/),
# HOSTILE_REPO (default this repository), HOSTILE_TOOLS (default this folder).
: "${HOSTILE_TOOLS:=$(cd "$(dirname "$0")" && pwd)}"; : "${HOSTILE_REPO:=$(cd "$HOSTILE_TOOLS/../.." && pwd)}"; : "${HOSTILE_WORK:=/tmp/hostilefiles}"
export HOSTILE_TOOLS HOSTILE_REPO HOSTILE_WORK
# mkroot.sh NAME: a fresh root $HOSTILE_WORK/roots/NAME with copies of a_default and a_system
r=$HOSTILE_WORK/roots/$1; rm -rf "$r"; mkdir -p "$r"
cp -r $HOSTILE_REPO/a_default $HOSTILE_REPO/a_system "$r/"
echo "$r"
