#!/usr/bin/env python3
"""Checks that NEWS names each release by what the repository holds:

    check_news_releases.py REPOSITORY

A version of NEWS whose heading carries its date ("3.0.18 (2026-12-29)") is
named in its entry by a line "Released from commit HASH.", written in the
commit after the release's, HASH a commit of the repository; a line that also names a tag ("Released from commit HASH (tag
v3.0.18).") needs that tag in the repository, on that commit. Outside a git
checkout the commits and tags are not checked, and in a shallow clone a
commit it lacks is not, saying so. Exits 1 when a release is named by anything
else.
"""
import os
import re
import subprocess
import sys

HEADING = re.compile(r'^(\d+\.\d+\.\d+) \((\d{4}-\d{2}-\d{2}|not yet released)\)$')
RELEASED = re.compile(r'^Released from commit ([0-9a-f]{7,40})(?: \(tag (\S+)\))?\.$')


def git(repository, *arguments):
    try:
        run = subprocess.run(['git', '-C', repository, *arguments], capture_output=True, text=True)
    except OSError:
        return None
    return run.stdout.strip() if run.returncode == 0 else None


def releases(news):
    """(version, dated, [(line number, hash, tag)]) for each heading."""
    entries = []
    with open(news, encoding='utf-8') as text:
        for number, line in enumerate(text, 1):
            line = line.rstrip('\n')
            heading = HEADING.match(line)
            if heading:
                entries.append((heading.group(1), heading.group(2) != 'not yet released', []))
                continue
            released = RELEASED.match(line)
            if released and entries:
                entries[-1][2].append((number, released.group(1), released.group(2)))
            elif line.startswith('Released from') and entries:
                entries[-1][2].append((number, None, None))
    return entries


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    repository = sys.argv[1]
    news = os.path.join(repository, 'NEWS')
    checkout = git(repository, 'rev-parse', '--is-inside-work-tree') == 'true'
    shallow = checkout and git(repository, 'rev-parse', '--is-shallow-repository') == 'true'
    if not checkout:
        print(f'{repository} is not a git checkout: the commits NEWS names are not checked')
    faults = []
    for version, dated, lines in releases(news):
        for number, commit, tag in lines:
            where = f'NEWS:{number}: {version}'
            if commit is None:
                faults.append(f'{where}: the line is not "Released from commit HASH." (with " (tag NAME)" at most)')
                continue
            if not dated:
                faults.append(f'{where} is not yet released, yet names its commit')
            full = git(repository, 'rev-parse', '-q', '--verify', commit + '^{commit}') if checkout else None
            if checkout and full is None:
                if shallow:
                    print(f'{where}: commit {commit} is not in this shallow clone: not checked')
                else:
                    faults.append(f'{where}: commit {commit} is not in the repository')
            if tag is not None and checkout:
                tagged = git(repository, 'rev-parse', '-q', '--verify', 'refs/tags/' + tag + '^{commit}')
                if tagged is None:
                    faults.append(f'{where}: tag {tag} is not in the repository')
                elif full is not None and tagged != full:
                    faults.append(f'{where}: tag {tag} is on commit {tagged}, not on {commit}')
    for fault in faults:
        print(fault)
    print(f'{len(faults)} faults in the releases NEWS names')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
