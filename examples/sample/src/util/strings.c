/*
 * Copies source into target, cut to size minus one characters, then terminated.
 */
#include "strings.h"
#include <string.h>

void copy_name(char *target, size_t size, const char *source)
{
    strncpy(target, source, size - 1);
    target[size - 1] = '\0';
}
