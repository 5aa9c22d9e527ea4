"""Converts RTF output files with the office suite and joins the results.

Shared by JoinPdf and JoinDocx. Each run uses a private office profile and a
private output folder, so that runs at the same time do not meet. The
result is written beside the first file and moved into place at once, so a
reader never sees half a file, and a failure leaves an earlier result as it
was. The result keeps the permissions of the file it replaces, or follows the
umask, as the other files beside it do. Exit code 0 means the result is
there; any failure prints one line on stderr that names what failed or is
missing: exit code 3 when a program or module the tool needs is not
installed, 1 for every other failure.
"""

import io
import os
import shutil
import stat
import subprocess
import sys
import tempfile

TIME_LIMIT = 120  # seconds per conversion


class Failure(Exception):
    pass


class Missing(Failure):
    """A program or module the tool needs is not installed."""


def target_name(path, extension):
    """The file's name with its extension replaced, or appended without one."""
    folder, base = os.path.split(path)
    stem, dot, _ = base.rpartition(".")
    return os.path.join(folder, (stem if dot and stem else base) + extension)


def convert(files, kind, work):
    office = shutil.which("soffice")
    if office is None:
        raise Missing("LibreOffice (soffice) is not installed")
    profile = "file://" + os.path.join(work, "profile")
    results = []
    for number, path in enumerate(files):
        if not os.path.isfile(path):
            raise Failure("the file '%s' does not exist" % path)
        out = os.path.join(work, "out%d" % number)
        os.mkdir(out)
        try:
            run = subprocess.run(
                [office, "-env:UserInstallation=" + profile, "--headless", "--convert-to", kind,
                 "--outdir", out, os.path.abspath(path)],
                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=TIME_LIMIT)
        except subprocess.TimeoutExpired:
            raise Failure("converting '%s' took longer than %d s" % (path, TIME_LIMIT))
        written = [os.path.join(out, name) for name in os.listdir(out)]
        if run.returncode != 0 or len(written) != 1:
            raise Failure("LibreOffice could not convert '%s' to %s" % (path, kind))
        results.append(written[0])
    return results


def join_pdf(parts, target):
    qpdf = shutil.which("qpdf")
    if qpdf is None:
        raise Missing("qpdf is not installed")
    run = subprocess.run([qpdf, "--empty", "--pages"] + parts + ["--", target],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    # 3 is qpdf's "done with warnings": the joined file is written.
    if run.returncode not in (0, 3):
        raise Failure("qpdf could not join the PDF files")


def join_docx(parts, target):
    try:
        import docx
        from docx.enum.text import WD_BREAK
        from docx.oxml.ns import qn
    except ImportError:
        raise Missing("python3-docx is not installed")
    import copy

    joined = docx.Document(parts[0])
    body = joined.element.body
    for part in parts[1:]:
        joined.add_paragraph().add_run().add_break(WD_BREAK.PAGE)
        other = docx.Document(part)
        for element in other.element.body:
            if element.tag == qn("w:sectPr"):
                continue
            moved = copy.deepcopy(element)
            # Pictures come along as parts of the joined document.
            for blip in moved.iter(qn("a:blip")):
                rid = blip.get(qn("r:embed"))
                if rid and rid in other.part.related_parts:
                    image = other.part.related_parts[rid]
                    new_rid, _ = joined.part.get_or_add_image(io.BytesIO(image.blob))
                    blip.set(qn("r:embed"), new_rid)
            if body.sectPr is not None:
                body.sectPr.addprevious(moved)
            else:
                body.append(moved)
    joined.save(target)


def mode_of(target):
    """The permissions the result gets: those of the file it replaces, or
    the usual ones (mkstemp makes its file private)."""
    try:
        return os.stat(target).st_mode & 0o7777
    except FileNotFoundError:
        mask = os.umask(0)
        os.umask(mask)
        return 0o666 & ~mask


def write_protected(target):
    """Whether the target is there and may not be written: no write
    permission in its mode (as for root, too), or not for this user."""
    try:
        mode = os.stat(target).st_mode
    except OSError:
        return False
    return not stat.S_ISDIR(mode) and ((mode & 0o222) == 0 or not os.access(target, os.W_OK))


def main(tool, kind, argv):
    if not argv:
        print("%s: usage: %s <rtf> [<rtf>...]" % (tool, tool), file=sys.stderr)
        return 2
    target = target_name(argv[0], "." + kind)
    if write_protected(target):
        print("%s: %s is write-protected; it is not replaced" % (tool, target), file=sys.stderr)
        return 1
    work = tempfile.mkdtemp(prefix=tool + "-")
    temporary = None
    try:
        parts = convert(argv, kind, work)
        # A short name of its own: it fits wherever the target's name fits.
        fd, temporary = tempfile.mkstemp(prefix=".~", dir=os.path.dirname(os.path.abspath(target)))
        os.close(fd)
        if len(parts) == 1:
            shutil.copyfile(parts[0], temporary)
        elif kind == "pdf":
            join_pdf(parts, temporary)
        else:
            join_docx(parts, temporary)
        os.chmod(temporary, mode_of(target))
        with open(temporary, "rb") as written:
            os.fsync(written.fileno())
        os.replace(temporary, target)
        temporary = None
        return 0
    except Failure as failure:
        print("%s: %s" % (tool, failure), file=sys.stderr)
        return 3 if isinstance(failure, Missing) else 1
    except OSError as error:
        print("%s: %s" % (tool, error), file=sys.stderr)
        return 1
    finally:
        if temporary is not None and os.path.exists(temporary):
            os.remove(temporary)
        shutil.rmtree(work, ignore_errors=True)
