/*
 * Starts the library, shows how an error object is read (a second start is
 * refused), and stops the library again.
 */
#include <stdio.h>
#include <wchar.h>

#include "qvt.h"

/* Prints every entry of an error object, then releases it. */
static void PrintError(QVTError error)
{
    int count = 0;
    int i;
    QVTString description = NULL;
    const wchar_t* chars = NULL;

    QVTErrGetNumOfEntries(error, &count);
    for (i = 0; i < count; ++i) {
        QVTErrorCode code = 0;
        QVTErrGetCode(error, i, &code);
        printf("error entry %d: public code %d\n", i, code);
    }
    QVTErrGetDesc(error, 0, &description);
    QVTStrGetChars(description, &chars);
    if (chars)
        printf("%ls", chars);
    QVTCloseHandle(description);
    QVTCloseHandle(error);
}

int main(void)
{
    QVTError error = QVTInitialize();
    if (error) {
        printf("the library did not start:\n");
        PrintError(error);
        return 1;
    }
    printf("the library started\n");

    error = QVTInitialize();
    if (error) {
        printf("a second start is refused:\n");
        PrintError(error);
    }

    QVTUninitialize();
    printf("the library stopped\n");
    return 0;
}
