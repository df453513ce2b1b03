/* The header as programs written before <qvt/qvt.h> include it. */
#include <qvt.h>

int AlreadyInitializedCode(void);

int AlreadyInitializedCode(void)
{
    return QVT_ERR_ALREADY_INITIALIZED;
}
