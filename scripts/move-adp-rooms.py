#!/usr/bin/env python3
"""Moves the files at the top of pdl/adp (and of tests/pdl/adp) into the
rooms of the typed-object layer, and rewrites every path of a moved file in
the tree.

Usage: scripts/move-adp-rooms.py [--dry-run]

The rooms come from the rules below: a file directly in pdl/adp whose name
matches a pattern of a room (the first room that matches) is moved there
with `git mv`; the tests directly in tests/pdl/adp likewise by their own
rules. Files that no rule names stay at the top. Then every text file git
tracks is searched for paths pdl/adp/NAME and tests/pdl/adp/NAME (includes,
CMake lists, documents) that no longer lead to a file, and each is rewritten
to the room that holds NAME now: so a branch merged after the moves, whose
includes still name the top, is mended by running the script again. A run of
includes that was in order stays in order. NEWS keeps the paths it was
written with.

Running it again on a moved tree changes nothing; a file added at the top
later that matches a rule is moved like the others. It prints each move and
each rewritten file, the number of files left at each top, and a warning for
each typed class left at the top of pdl/adp (a rule is missing).
"""
import fnmatch
import os
import re
import subprocess
import sys

# Library rooms: (folder, patterns of file names directly in pdl/adp).
LIBRARY_ROOMS = [
    # The typed document: its declaration, the swap queue, undo snapshots,
    # the layer's start and the document's sources.
    ('document', ['Document.h', 'Document*.cpp', 'SwapQueue.*', 'SnapshotSynchronizer.h', 'PeekCache.h',
                  'Init.*']),
    # Plain values read from low-level objects and written back to them.
    ('coding', ['Readers.*', 'Writers.*', 'ArrayReaders.*', 'NumberArrays.*', 'ASCIIString.*', 'TypeChecks.*']),
    ('trees', ['NameTree.h', 'NumberTree.h']),
    ('fonts', ['Dictionary_Font.*', 'Dictionary_CID_*', 'Dictionary_Encoding.*', 'Dictionary_FontDescriptor*',
               'Dictionary_VarskStdFonts.*', 'Array_Font_*', 'Array_VarskSysFonts.*', 'Stream_CMap.*',
               'Stream_FontFile.*', 'Stream_Font_*']),
    ('colors', ['ColorSpace.*', 'Dictionary_CS_*', 'Dictionary_Separation.*', 'Stream_ICC_Profile.*',
                'Dictionary_PDF_X_OutputIntent.*']),
    ('graphics', ['Function.*', 'Shading.*', 'Halftone.*', 'GraphicsRows.h', 'Dictionary_Pattern_*',
                  'Stream_Pattern_*', 'Dictionary_GraphicsStateParameter.*', 'Dictionary_SoftMask.*',
                  'Dictionary_GroupAttributes.*', 'Stream_XObject_*', 'Dictionary_AlternateImage.*',
                  'Dictionary_OPI_*', 'Dictionary_Reference.*']),
    ('annotations', ['Dictionary_Annotation.*', 'Dictionary_Appearance*', 'Dictionary_Border*',
                     'Dictionary_IconFit.*', 'Dictionary_FixedPrint.*']),
    ('forms', ['Dictionary_InteractiveForm*']),
    ('signatures', ['Dictionary_Signature*', 'Dictionary_CertificateSeedValue.*', 'Dictionary_LegalAttestation.*',
                    'Dictionary_Permissions.*']),
    ('actions', ['Dictionary_Action.*', 'Dictionary_AdditionalActions.*', 'Dictionary_Target.*', 'Dictionary_URI.*',
                 'Dictionary_WindowsLaunchParameter.*']),
    ('navigation', ['Destination.*', 'Dictionary_Destination.*', 'Dictionary_Outline.*', 'Dictionary_Thread.*',
                    'Dictionary_Bead.*', 'Dictionary_NavigationNode.*', 'Dictionary_Transition.*']),
    ('files', ['Dictionary_FileSpecification.*', 'Dictionary_EmbeddedFile*', 'Dictionary_RelatedFiles.*',
               'Dictionary_MacOS_FileInformation.*', 'Stream_File.*', 'Dictionary_Collection*']),
    ('3d', ['Dictionary_3D_*', 'Dictionary_Projection.*', 'Dictionary_RenderMode.*']),
    ('multimedia', ['Dictionary_Media*', 'Dictionary_Rendition*', 'Dictionary_Movie*', 'Stream_Sound.*',
                    'Dictionary_Slideshow.*', 'Dictionary_FloatingWindowParameters.*',
                    'Dictionary_SoftwareIdentifier.*', 'Dictionary_Timespan.*', 'Dictionary_Minimum*']),
    ('structure', ['Dictionary_Structure*', 'Dictionary_MarkInformation.*', 'Dictionary_MarkedContentReference.*',
                   'Dictionary_ObjectReference.*', 'Dictionary_UserProperty.*']),
    ('layers', ['Dictionary_OC_*', 'Dictionary_UsageApplication.*']),
    ('webcapture', ['Dictionary_WebCapture_*', 'Dictionary_SourceInformation.*', 'Dictionary_URL_Alias.*']),
    ('pages', ['Dictionary_Page.*', 'Dictionary_PageTreeNode.*', 'Dictionary_PageLabel.*', 'Dictionary_PagePiece.*',
               'Dictionary_ApplicationData.*', 'Dictionary_Resource.*', 'Dictionary_Box*', 'Dictionary_Measure.*',
               'Dictionary_Viewport.*']),
    ('catalog', ['Dictionary_Catalog.*', 'Dictionary_DocumentInformation.*', 'Dictionary_Name.*',
                 'Dictionary_ViewerPreferences.*', 'Dictionary_Requirement*', 'Stream_Metadata.*']),
]

# Test rooms: (folder, patterns of file names directly in tests/pdl/adp). The
# support headers the tests share stay at the top.
TEST_ROOMS = [
    ('document', ['DocumentTest.cpp', 'IdleUnloadTest.cpp', 'InitTest.cpp', 'SaveTest.cpp', 'SwapTest.cpp',
                  'TransferTest.cpp', 'UndoTest.cpp']),
    ('Memory', ['HandleTest.cpp']),
    ('coding', ['ReadersTest.cpp', 'WritersTest.cpp', 'TypeChecksTest.cpp']),
    ('fonts', ['Font*Test.cpp']),
    ('colors', ['ColorSpaceTest.cpp']),
    ('graphics', ['FunctionTest.cpp', 'ShadingTest.cpp', 'GraphicsStateTest.cpp', 'GraphicsCorpusTest.cpp',
                  'XObjectTest.cpp', 'OPITest.cpp']),
    ('annotations', ['Annotation*Test.cpp']),
    ('forms', ['Form*Test.cpp']),
    ('signatures', ['*Signature*Test.cpp']),
    ('actions', ['ActionTest.cpp']),
    ('navigation', ['DestinationTest.cpp', 'OutlineTest.cpp']),
    ('files', ['FileSpecificationTest.cpp']),
    ('multimedia', ['Media*Test.cpp', 'MovieSoundTest.cpp', 'MultimediaFileTest.cpp', 'RenditionTest.cpp',
                    'SlideshowRequirementTest.cpp']),
    ('structure', ['StructureDictionariesTest.cpp']),
    ('layers', ['OptionalContentTest.cpp']),
    ('webcapture', ['WebCaptureTest.cpp']),
    ('pages', ['Page*Test.cpp', 'ResourceTest.cpp', 'CorpusPagesFontsTest.cpp']),
    ('catalog', ['CatalogTest.cpp', 'DocumentInformationTest.cpp', 'NameDictionaryTest.cpp',
                 'ViewerPreferencesTest.cpp', 'CorpusDocumentLevelTest.cpp']),
]

LIBRARY = 'pdl/adp'
TESTS = 'tests/pdl/adp'
# Typed classes are named so; one left at the top means a rule is missing.
TYPED = ('Dictionary_*', 'Stream_*', 'Array_*')
# A path of a file directly in pdl/adp or tests/pdl/adp.
PATH = re.compile(r'(?<![A-Za-z0-9_])((?:tests/)?pdl/adp/)([A-Za-z0-9_]+\.(?:h|cpp|c|inc))\b')
INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')


def room_for(name, rooms):
    for room, patterns in rooms:
        if any(fnmatch.fnmatchcase(name, pattern) for pattern in patterns):
            return room
    return None


def top_files(root, folder):
    path = os.path.join(root, folder)
    return sorted(name for name in os.listdir(path) if os.path.isfile(os.path.join(path, name)))


def plan_moves(root, folder, rooms):
    moves = []
    for name in top_files(root, folder):
        room = room_for(name, rooms)
        if room:
            moves.append((f'{folder}/{name}', f'{folder}/{room}/{name}'))
    return moves


def rooms_index(root, folder, rooms):
    """Each file name directly in a room of `folder`, with the paths holding it."""
    index = {}
    for room in sorted({room for room, _ in rooms}):
        path = os.path.join(root, folder, room)
        if os.path.isdir(path):
            for name in os.listdir(path):
                if os.path.isfile(os.path.join(path, name)):
                    index.setdefault(name, []).append(f'{folder}/{room}/{name}')
    return index


def sort_changed_includes(old_lines, new_lines):
    """Puts back in order each run of includes that was in order and changed."""
    result = list(new_lines)
    start = 0
    while start < len(result):
        if not INCLUDE.match(result[start]):
            start += 1
            continue
        end = start
        while end < len(result) and INCLUDE.match(result[end]):
            end += 1
        old = [INCLUDE.match(line).group(1) for line in old_lines[start:end]]
        if old_lines[start:end] != result[start:end] and old == sorted(old):
            result[start:end] = sorted(result[start:end], key=lambda line: INCLUDE.match(line).group(1))
        start = end
    return result


def rewrite_paths(root, dry_run):
    """Rewrites paths of files no longer at a top to the room holding them."""
    library = rooms_index(root, LIBRARY, LIBRARY_ROOMS)
    tests = rooms_index(root, TESTS, TEST_ROOMS)
    files = subprocess.run(['git', 'ls-files', '-z'], cwd=root, check=True, capture_output=True).stdout
    me = os.path.relpath(os.path.abspath(__file__), root)

    def replace(match):
        prefix, name = match.group(1), match.group(2)
        # A path that leads to a file stays: the library's, or a test support
        # header named from tests/, as the test programs name them.
        if os.path.isfile(os.path.join(root, prefix + name)):
            return match.group(0)
        if prefix == LIBRARY + '/' and os.path.isfile(os.path.join(root, TESTS, name)):
            return match.group(0)
        if prefix == TESTS + '/':
            found = tests.get(name, [])
        else:
            # A library file, else a test named from tests/ (the CMake lists).
            found = library.get(name) or [path[len('tests/'):] for path in tests.get(name, [])]
        return found[0] if len(found) == 1 else match.group(0)

    changed = []
    for relative in files.decode().split('\0'):
        if not relative or relative in ('NEWS', me) or not os.path.isfile(os.path.join(root, relative)):
            continue
        try:
            with open(os.path.join(root, relative), encoding='utf-8', newline='') as source:
                text = source.read()
        except UnicodeDecodeError:
            continue
        if 'pdl/adp/' not in text:
            continue
        old_lines = text.splitlines(keepends=True)
        new_lines = [PATH.sub(replace, line) for line in old_lines]
        if new_lines == old_lines:
            continue
        new_lines = sort_changed_includes(old_lines, new_lines)
        changed.append(relative)
        if not dry_run:
            with open(os.path.join(root, relative), 'w', encoding='utf-8', newline='') as target:
                target.write(''.join(new_lines))
    return changed


def main():
    dry_run = '--dry-run' in sys.argv[1:]
    if [arg for arg in sys.argv[1:] if arg != '--dry-run']:
        sys.exit(__doc__)
    root = subprocess.run(['git', 'rev-parse', '--show-toplevel'], cwd=os.path.dirname(os.path.abspath(__file__)),
                          check=True, capture_output=True, text=True).stdout.strip()
    moves = plan_moves(root, LIBRARY, LIBRARY_ROOMS) + plan_moves(root, TESTS, TEST_ROOMS)
    for source, target in moves:
        if os.path.exists(os.path.join(root, target)):
            sys.exit(f'{target} exists already; {source} is not moved')
    for source, target in moves:
        print(f'move {source} -> {target}')
        if not dry_run:
            os.makedirs(os.path.dirname(os.path.join(root, target)), exist_ok=True)
            subprocess.run(['git', 'mv', source, target], cwd=root, check=True)
    if dry_run and moves:
        print('(a dry run rewrites nothing: the paths follow the files once they are moved)')
    else:
        for relative in rewrite_paths(root, dry_run):
            print(f'rewrite {relative}')
    moved = {source for source, _ in moves} if dry_run else set()
    for folder in (LIBRARY, TESTS):
        names = [name for name in top_files(root, folder) if f'{folder}/{name}' not in moved]
        print(f'{folder}: {len(names)} files at the top')
        for name in names:
            if folder == LIBRARY and any(fnmatch.fnmatchcase(name, pattern) for pattern in TYPED):
                print(f'warning: {folder}/{name} is a typed class that no room names')
    return 0


if __name__ == '__main__':
    sys.exit(main())
