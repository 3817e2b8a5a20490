/*
 * Prints a greeting with a name copied into a 32-byte buffer.
 */
#include <stdio.h>
#include "util/strings.h"

int main(void)
{
    char name[32];
    copy_name(name, sizeof name, "Sample");
    printf("Hello, %s!\n", name);
    return 0;
}
