#!/usr/bin/env python3
"""Prints deb-src entries (one-line format) for the Debian mirrors that this machine's APT
deb entries use, read from /etc/apt (sources.list, sources.list.d/*.list and *.sources).
Only entries for the running release (its codename, e.g. bookworm, bookworm-security) are
kept, so third-party repositories without sources do not break the private update."""
import glob
import os
import re
import sys

APT = os.environ.get("ZW_APT_ETC", "/etc/apt")


def codename():
    with open("/etc/os-release", encoding="utf-8") as f:
        for line in f:
            if line.startswith("VERSION_CODENAME="):
                return line.split("=", 1)[1].strip().strip('"')
    return ""


def one_line_entries(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            m = re.match(r"^deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s*(.*)$", line)
            if m:
                opts = (m.group(1) or "").strip()[1:-1].split()
                signed = [o.split("=", 1)[1] for o in opts if o.startswith("signed-by=")]
                yield m.group(2), [m.group(3)], m.group(4).split(), signed[0] if signed else ""


def deb822_entries(path):
    with open(path, encoding="utf-8") as f:
        stanzas = re.split(r"\n\s*\n", f.read())
    for stanza in stanzas:
        fields = {}
        key = None
        for line in stanza.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0] in " \t" and key:
                fields[key] += " " + line.strip()
                continue
            key, _, value = line.partition(":")
            key = key.strip().lower()
            fields[key] = value.strip()
        if "deb" not in fields.get("types", "").split() or fields.get("enabled", "yes").lower() == "no":
            continue
        signed = fields.get("signed-by", "")
        if "\n" in signed or "BEGIN PGP" in signed:
            signed = ""
        for uri in fields.get("uris", "").split():
            yield uri, fields.get("suites", "").split(), fields.get("components", "").split(), signed


def main():
    release = codename()
    files = [(os.path.join(APT, "sources.list"), one_line_entries)]
    files += [(p, one_line_entries) for p in sorted(glob.glob(os.path.join(APT, "sources.list.d", "*.list")))]
    files += [(p, deb822_entries) for p in sorted(glob.glob(os.path.join(APT, "sources.list.d", "*.sources")))]
    seen = set()
    for path, reader in files:
        if not os.path.isfile(path):
            continue
        for uri, suites, components, signed in reader(path):
            for suite in suites:
                if release and not (suite == release or suite.startswith(release + "-") or suite.startswith(release + "/")):
                    continue
                entry = (uri, suite, tuple(components))
                if entry in seen:
                    continue
                seen.add(entry)
                opts = f"[signed-by={signed}] " if signed else ""
                print(f"deb-src {opts}{uri} {suite} {' '.join(components)}")
    if not seen:
        sys.exit("no deb entries for this release in " + APT)


if __name__ == "__main__":
    main()
