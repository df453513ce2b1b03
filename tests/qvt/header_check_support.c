/*
 * Walks the whole array even after a mismatch, so each error object gets closed; a NULL entry
 * counts as code 0.
 */
#include "header_check_support.h"

#include <stddef.h>

int QvtHeaderCheckWrongParam(QVTError* errors, int n)
{
    int failed = 0;
    int i;
    for (i = 0; i < n; ++i) {
        QVTErrorCode code = 0;
        if (errors[i] != NULL) {
            QVTErrGetCode(errors[i], 0, &code);
            QVTCloseHandle(errors[i]);
        }
        if (code != 2 && failed == 0)
            failed = i + 1;
    }
    return failed;
}
