/*
 * A program built against an installed library: starts it, reads the error
 * of a second start and stops it. Prints "consumer ok" and returns 0 when all
 * went as documented.
 */
#include <stdio.h>
#include <wchar.h>

#include <qvt.h>

int main(void)
{
    QVTError error = QVTInitialize();
    QVTErrorCode code = 0;
    QVTString description = NULL;
    const wchar_t* chars = NULL;

    if (error) {
        QVTErrGetDesc(error, 1, &description);
        QVTStrGetChars(description, &chars);
        printf("start failed: %ls\n", chars ? chars : L"");
        QVTCloseHandle(description);
        QVTCloseHandle(error);
        return 1;
    }
    error = QVTInitialize();
    QVTErrGetCode(error, 0, &code);
    QVTCloseHandle(error);
    QVTUninitialize();
    if (code != QVT_ERR_ALREADY_INITIALIZED) {
        printf("a second start gave code %d\n", code);
        return 2;
    }
    printf("consumer ok\n");
    return 0;
}
