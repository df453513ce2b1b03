/* Placeholder example: replaced as the C interface grows. */
#include <stdio.h>

int main(void)
{
    printf("qvt example\n");
    return 0;
}
