/*
 * Compiled as C: the document security functions are declared with
 * C-compatible signatures. Each is called with a NULL document and must
 * return an error object.
 */
#include "qvt.h"

int QvtDocSecurityHeaderCheckRun(void);

/* Returns 0 when every call failed as documented, else the step that did not. */
int QvtDocSecurityHeaderCheckRun(void)
{
    unsigned char first[16];
    unsigned char second[16];
    QVTBool encrypted = 0;
    int permissions = 0;
    QVTError errors[5];
    int i;

    errors[0] = QVTDocGetID(NULL, first, second);
    errors[1] = QVTDocIsEncrypted(NULL, &encrypted);
    errors[2] = QVTDocGetPermissions(NULL, &permissions);
    errors[3] = QVTDocEncrypt(NULL, "owner", NULL, 0, 1, 1);
    errors[4] = QVTDocDecrypt(NULL);
    for (i = 0; i < 5; ++i) {
        QVTErrorCode code = 0;
        if (errors[i] == NULL)
            return i + 1;
        QVTErrGetCode(errors[i], 0, &code);
        QVTCloseHandle(errors[i]);
        if (code != 2)
            return i + 1;
    }
    return 0;
}
