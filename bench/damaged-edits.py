#!/usr/bin/python3
"""Edits of files whose object streams are damaged, beside the plain save of the same file.

    bench/damaged-edits.py [-j N] [--tool BUILD/bin/bench_sweep] [--timeout S] [--max-streams K]
                           --variants DIR INPUT... OUT

Each PDF of INPUT (a file or a folder) is written by qpdf with object streams, once as it is and once
encrypted with AES-128 (revision 4, empty user password, owner password "owner"); then, for each of its
object streams (the first K, default all), one copy with the bit 0x10 of the middle byte of that stream's
data flipped: DIR/NAME-plain-sN.pdf and DIR/NAME-aes-sN.pdf. A variant already in DIR is kept, so that two
builds are run over the same bytes (qpdf draws a new AES key at every run).

Every variant is saved as it is (`bench_sweep save`); where that save succeeds, every edit of the peer
sweep is made and saved (copy-new, copy-self, delete, fill, encrypt, inplace, delete-inplace). An edit
whose save fails, crashes or runs past the timeout where the plain save succeeded is a fault: OUT/faults.tsv
lists them (variant, edit, message), OUT/results.tsv every run, OUT/tally.txt the counts. The exit status
is 1 when any fault is found. Needs qpdf.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys

EDITS = [('copy-new', []), ('copy-self', []), ('delete', []), ('fill', ['Sweep']), ('encrypt', ['sweep']),
         ('inplace', ['Sweep']), ('delete-inplace', [])]


def make_variants(src, folder, aes, max_streams):
    """Writes the damaged variants of `src` into `folder`; returns their paths."""
    name = os.path.splitext(os.path.basename(src))[0]
    kind = 'aes' if aes else 'plain'
    done = os.path.join(folder, '%s-%s.made' % (name, kind))
    prefix = os.path.join(folder, '%s-%s' % (name, kind))
    if os.path.exists(done):
        with open(done) as listed:
            return [line.strip() for line in listed if line.strip()]
    tmp = prefix + '.tmp.pdf'
    cmd = ['qpdf', '--object-streams=generate']
    if aes:
        cmd += ['--encrypt', '', 'owner', '128', '--use-aes=y', '--']
    subprocess.run(cmd + [src, tmp], capture_output=True, timeout=300)
    paths = []
    if os.path.exists(tmp):
        xref = subprocess.run(['qpdf', '--show-xref', tmp], capture_output=True, text=True, timeout=300).stdout
        streams = sorted({int(m.group(1)) for m in re.finditer(r'^\d+/\d+: compressed; stream = (\d+)', xref, re.M)})
        with open(tmp, 'rb') as f:
            data = f.read()
        for number in streams[:max_streams] if max_streams else streams:
            where = re.search(r'^%d/0: uncompressed; offset = (\d+)' % number, xref, re.M)
            if not where:
                continue
            b = bytearray(data)
            start = b.find(b'stream', int(where.group(1)))
            if start < 0:
                continue
            start += 6
            while start < len(b) and b[start] in b'\r\n':
                start += 1
            end = b.find(b'endstream', start)
            if end <= start:
                continue
            b[start + (end - start) // 2] ^= 0x10
            path = '%s-s%d.pdf' % (prefix, number)
            with open(path, 'wb') as f:
                f.write(bytes(b))
            paths.append(path)
        os.remove(tmp)
    with open(done, 'w') as listed:
        listed.write(''.join(p + '\n' for p in paths))
    return paths


def run(tool, step, variant, work, timeout, extra):
    out = os.path.join(work, '%s.%s.pdf' % (os.path.basename(variant)[:-4], step))
    try:
        done = subprocess.run([tool, step, variant, out] + extra, capture_output=True, text=True,
                              errors='replace', timeout=timeout, env=dict(os.environ, QVT_SWEEP_PASSWORD=''))
        lines = (done.stdout + done.stderr).strip().splitlines()
        fail = [l for l in lines if l.startswith('fail')]
        if done.returncode == 0:
            status, message = 'ok', ''
        elif done.returncode < 0:
            status, message = 'crash', 'signal %d' % -done.returncode
        else:
            status, message = 'fail', (fail or lines or ['exit %d' % done.returncode])[0]
    except subprocess.TimeoutExpired:
        status, message = 'timeout', '%d s' % timeout
    if os.path.exists(out):
        os.remove(out)
    return status, message[:300]


def sweep(tool, variant, work, timeout):
    """The plain save, then every edit where it saved: a list of (step, status, message)."""
    rows = [('save',) + run(tool, 'save', variant, work, timeout, [])]
    if rows[0][1] == 'ok':
        for step, extra in EDITS:
            rows.append((step,) + run(tool, step, variant, work, timeout, extra))
    return rows


def inputs(paths):
    for path in paths:
        if os.path.isdir(path):
            for name in sorted(os.listdir(path)):
                if name.lower().endswith('.pdf'):
                    yield os.path.join(path, name)
        else:
            yield path


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('-j', type=int, default=4)
    parser.add_argument('--tool', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..',
                                                       'build-rel', 'bin', 'bench_sweep'))
    parser.add_argument('--timeout', type=int, default=120)
    parser.add_argument('--max-streams', type=int, default=0)
    parser.add_argument('--variants', required=True)
    parser.add_argument('paths', nargs='+')
    args = parser.parse_args()
    out = args.paths[-1]
    sources = list(inputs(args.paths[:-1]))
    os.makedirs(args.variants, exist_ok=True)
    work = os.path.join(out, 'work')
    os.makedirs(work, exist_ok=True)
    tool = os.path.abspath(args.tool)

    with concurrent.futures.ThreadPoolExecutor(args.j) as pool:
        made = pool.map(lambda job: make_variants(job[0], args.variants, job[1], args.max_streams),
                        [(src, aes) for src in sources for aes in (False, True)])
        variants = [v for listed in made for v in listed]
        results = list(pool.map(lambda v: (v, sweep(tool, v, work, args.timeout)), variants))

    saved = edits = 0
    faults = []
    by_step = {}
    with open(os.path.join(out, 'results.tsv'), 'w') as table:
        for variant, rows in results:
            for step, status, message in rows:
                table.write('%s\t%s\t%s\t%s\n' % (os.path.basename(variant), step, status, message))
                if step == 'save':
                    saved += status == 'ok'
                    continue
                edits += 1
                tried, failed = by_step.get(step, (0, 0))
                by_step[step] = (tried + 1, failed + (status != 'ok'))
                if status != 'ok':
                    faults.append((os.path.basename(variant), step, status, message))
    with open(os.path.join(out, 'faults.tsv'), 'w') as table:
        for fault in faults:
            table.write('\t'.join(fault) + '\n')
    lines = ['sources %d, variants %d, plain saves that saved %d, edits tried %d, edits failed %d'
             % (len(sources), len(variants), saved, edits, len(faults))]
    lines += ['  %-15s tried %5d  failed %d' % (step, *by_step.get(step, (0, 0))) for step, _ in EDITS]
    with open(os.path.join(out, 'tally.txt'), 'w') as tally:
        tally.write('\n'.join(lines) + '\n')
    print('\n'.join(lines))
    for fault in faults:
        print('\t'.join(fault))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
