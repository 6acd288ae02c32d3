#!/usr/bin/env bash
# Succeeds when this machine executes 32-bit x86 Linux programs, which wine32
# needs. Asks the kernel itself, before any i386 package is installed: runs a
# 96-byte static i386 program that only exits with 42. A kernel without
# 32-bit support refuses it ("Exec format error").
set -u
# In the repository's build folder: a temporary folder may forbid running
# programs.
build="$(cd "$(dirname "$0")/.." && pwd)/build"
mkdir -p "$build" && dir=$(mktemp -d "$build/runs-32bit.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
probe="$dir/exit42"
{
  # ELF header: 32-bit, little-endian, executable for i386, entry 0x08048054.
  printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'
  printf '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00'
  printf '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00'
  # One program header: the whole file loaded at 0x08048000, read and execute.
  printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'
  printf '\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'
  # mov eax, 1 (exit); mov ebx, 42; int 0x80
  printf '\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80'
} >"$probe"
chmod +x "$probe"
"$probe" 2>/dev/null
[ $? -eq 42 ]
