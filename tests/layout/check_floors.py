#!/usr/bin/env python3
"""Checks the direction of the includes of the library's sources.

    check_floors.py SOURCE_ROOT [FLOORS_TABLE]

Reads the table of floors (floors.txt beside this script by default), puts
every source under the table's folders into its room, and reports each
include of a room on the includer's own floor or above, and each source that
no room holds, as FILE:LINE. Exits 1 when it reports anything.
"""
import fnmatch
import os
import re
import sys

SOURCE_ENDINGS = ('.h', '.hpp', '.c', '.cc', '.cpp', '.inc')
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


class Room:
    def __init__(self, floor, name):
        self.floor = floor
        self.name = name


def read_table(path):
    """The rooms of the table and its paths, each path with its room. A room
    may take its paths over several lines, each giving its floor."""
    paths = []
    rooms = {}
    with open(path, encoding='utf-8') as table:
        for number, line in enumerate(table, 1):
            words = line.split('#', 1)[0].split()
            if not words:
                continue
            if len(words) < 3 or not words[0].isdigit():
                sys.exit(f'{path}:{number}: expected "floor room path..."')
            room = rooms.setdefault(words[1], Room(int(words[0]), words[1]))
            if room.floor != int(words[0]):
                sys.exit(f'{path}:{number}: room {room.name} is on floor {room.floor}')
            paths.extend((pattern, room) for pattern in words[2:])
    return paths


def room_of(relative, paths):
    """The room that names the file most closely, or None."""
    best, best_rank = None, None
    folder, name = os.path.split(relative)
    for pattern, room in paths:
        if pattern.endswith('/'):
            if relative.startswith(pattern):
                rank = (0, len(pattern))
            else:
                continue
        elif '*' in pattern:
            pattern_folder, pattern_name = os.path.split(pattern)
            if pattern_folder == folder and fnmatch.fnmatchcase(name, pattern_name):
                rank = (1, len(pattern))
            else:
                continue
        elif pattern == relative:
            rank = (2, len(pattern))
        else:
            continue
        if best_rank is None or rank > best_rank:
            best, best_rank = room, rank
    return best


def included_file(root, includer, name):
    """The source-root-relative path an include names, or None outside the tree."""
    for base in (root, os.path.dirname(os.path.join(root, includer)), os.path.join(root, 'qvt', 'include')):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            relative = os.path.relpath(candidate, root)
            return None if relative.startswith('..') else relative
    return None


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    root = os.path.abspath(sys.argv[1])
    table = sys.argv[2] if len(sys.argv) == 3 else os.path.join(os.path.dirname(__file__), 'floors.txt')
    paths = read_table(table)
    tops = sorted({pattern.split('/', 1)[0] for pattern, _ in paths})
    faults = 0
    checked = 0
    for top in tops:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for file_name in sorted(files):
                if not file_name.endswith(SOURCE_ENDINGS):
                    continue
                relative = os.path.relpath(os.path.join(folder, file_name), root)
                room = room_of(relative, paths)
                if room is None:
                    print(f'{relative}:1: no room of {table} holds this file')
                    faults += 1
                    continue
                checked += 1
                with open(os.path.join(root, relative), encoding='utf-8', errors='replace') as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = included_file(root, relative, match.group(1))
                        target_room = room_of(target, paths) if target else None
                        if target_room is None or target_room is room:
                            continue
                        if target_room.floor >= room.floor:
                            print(f'{relative}:{number}: includes {target} (room {target_room.name}, floor '
                                  f'{target_room.floor}) from room {room.name} (floor {room.floor})')
                            faults += 1
    print(f'{checked} sources checked, {faults} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
