/*
 * What the example programs share: printing the library's wide text as
 * UTF-8 whatever the locale, and telling the user why a call failed.
 */
#ifndef QVT_EXAMPLES_SUPPORT_H
#define QVT_EXAMPLES_SUPPORT_H

#include <stdio.h>
#include <wchar.h>

#include <qvt/qvt.h>

/* Writes wide text as UTF-8, whatever the locale; 0 when a character is no
 * Unicode scalar value or the write fails. */
int PutUTF8(const wchar_t* text, FILE* out);

/*
 * Prints to stderr that `what` failed, the error's plain sentence and, for
 * each entry, its public code and data values, as in
 *
 *     QVTDocOpenFromFile failed: the file cannot be opened: No such file or directory.
 *       error 3037, data "/tmp/in.pdf", "No such file or directory", "STD::2:ENOENT"
 *
 * (data values after the last one given are left out, empty ones before it
 * shown as ""), then closes the error. Returns 1, the status of a failed program.
 */
int Fail(const char* what, QVTError error);

#endif
